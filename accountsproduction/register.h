// Registers LGACCPRD with the program registry.
#pragma once

#include "library/runtime.h"

namespace books {

void RegisterAccountsProduction(ProgramRegistry& registry);

}  // namespace books
