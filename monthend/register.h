// Registers LGMONTH with the program registry.
#pragma once

#include "library/runtime.h"

namespace books {

void RegisterMonthEnd(ProgramRegistry& registry);

}  // namespace books
