// Every program the system knows: the ten of the suite and the stand-ins
// for the programs outside it.
#pragma once

#include "library/runtime.h"

namespace books {

void RegisterAllPrograms(ProgramRegistry& registry);

}  // namespace books
