// Registers INMAIN with the program registry.
#pragma once

#include "library/runtime.h"

namespace books {

void RegisterStockMenu(ProgramRegistry& registry);

}  // namespace books
