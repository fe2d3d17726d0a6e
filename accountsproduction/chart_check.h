// What accounts production needs from the chart of accounts and the
// posting file before it changes anything.
#pragma once

#include <string>

#include "base/outcome.h"
#include "nominal/nominal_ledger.h"

namespace books {

// Whether the chart has every account the chain posts to; refused, naming
// the accounts it lacks, when it has not.
Outcome<void> CheckChainAccounts(const NominalLedger& ledger,
                                 int account_count);

// The most postings one run of the chain can make before the year is
// closed, for the check that the posting file has room for them.
long MostChainPostings(int account_count);

}  // namespace books
