// The review of an imported bank statement on the posting screen (LGBANK).
#pragma once

#include "library/runtime.h"

namespace books {

void RegisterBankReview(ProgramRegistry& registry);

}  // namespace books
