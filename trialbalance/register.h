// Registers LGTRIAL, the trial balance on the screen, with the program
// registry.
#pragma once

#include "library/runtime.h"

namespace books {

void RegisterTrialBalance(ProgramRegistry& registry);

}  // namespace books
