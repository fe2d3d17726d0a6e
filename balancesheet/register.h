// Registers LGBALSHT with the program registry.
#pragma once

#include "library/runtime.h"

namespace books {

void RegisterBalanceSheet(ProgramRegistry& registry);

}  // namespace books
