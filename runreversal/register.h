// Registers LGREVERS, the reversal of a posting run, with the program
// registry.
#pragma once

#include "library/runtime.h"

namespace books {

void RegisterRunReversal(ProgramRegistry& registry);

}  // namespace books
