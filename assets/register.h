// Registers LGASSETS with the program registry.
#pragma once

#include "library/runtime.h"

namespace books {

void RegisterAssets(ProgramRegistry& registry);

}  // namespace books
