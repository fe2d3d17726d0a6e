// LGMONTH, the nominal month end: prints a ledger sheet for every account
// with postings if asked, carries each balance forward, empties the chains
// and resets the posting file.
#pragma once

#include "library/context.h"

namespace books {

void RunMonthEnd(Context& context);

}  // namespace books
