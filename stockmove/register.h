/*
 * Declares the call that enters the stock movement program in a registry.
 */
#pragma once

#include "library/runtime.h"

namespace books {

void RegisterStockMovement(ProgramRegistry& registry);

}  // namespace books
