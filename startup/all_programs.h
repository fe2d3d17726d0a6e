// Every program the system knows: the programs built from the program
// folders, and a stand-in for each program of the system around the suite
// that none of them is.
#pragma once

#include "library/runtime.h"

namespace books {

// Throws DuplicateProgram when two folders register one name.
void RegisterAllPrograms(ProgramRegistry& registry);

}  // namespace books
