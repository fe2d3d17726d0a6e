// Registers LGTRADE with the program registry.
#pragma once

#include "library/runtime.h"

namespace books {

void RegisterTrading(ProgramRegistry& registry);

}  // namespace books
