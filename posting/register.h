// Registers LGPOST with the program registry.
#pragma once

#include "library/runtime.h"

namespace books {

void RegisterPosting(ProgramRegistry& registry);

}  // namespace books
