// Registers LGACCPRD with the program registry.
#pragma once

#include "library/runtime.h"

namespace books {

void RegisterYearStart(ProgramRegistry& registry);

}  // namespace books
