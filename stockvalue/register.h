/*
 * Declares the call that enters the stock valuation program in a registry.
 */
#pragma once

#include "library/runtime.h"

namespace books {

void RegisterStockValuation(ProgramRegistry& registry);

}  // namespace books
