// LGTRIAL: the nominal trial balance on the screen, from LGMENU. The
// ledger is read once, whole, between the writes of any terminal that
// posts; the operator scrolls it, goes to an account by number and prints
// it on report pages as the final accounts print it.
#pragma once

#include "library/context.h"

namespace books {

void RunTrialBalanceScreen(Context& context);

}  // namespace books
