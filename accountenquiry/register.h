// Registers LGENQ, the account enquiry, with the program registry.
#pragma once

#include "library/runtime.h"

namespace books {

void RegisterAccountEnquiry(ProgramRegistry& registry);

}  // namespace books
