// Registers LGPROFIT with the program registry.
#pragma once

#include "library/runtime.h"

namespace books {

void RegisterProfitLoss(ProgramRegistry& registry);

}  // namespace books
