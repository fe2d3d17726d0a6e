// Registers INITEM with the program registry.
#pragma once

#include "library/runtime.h"

namespace books {

void RegisterStockItems(ProgramRegistry& registry);

}  // namespace books
