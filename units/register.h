// Registers INUNITS with the program registry.
#pragma once

#include "library/runtime.h"

namespace books {

void RegisterUnits(ProgramRegistry& registry);

}  // namespace books
