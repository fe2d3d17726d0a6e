// LGPOST, the posting of nominal transactions: runs of double-entry lines,
// posted once debits equal credits.
#pragma once

#include "library/context.h"

namespace books {

void RunPostingProgram(Context& context);

}  // namespace books
