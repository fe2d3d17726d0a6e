// What accounts production needs from the chart of accounts and the
// posting file before it changes anything.
#pragma once

#include <string>

#include "nominal/nominal_ledger.h"

namespace books {

// The accounts that the chain posts to and that the chart lacks, as a
// message for the operator; empty when nothing is missing.
std::string MissingChainAccounts(const NominalLedger& ledger,
                                 int account_count);

// The most postings one run of the chain can make before the year is
// closed, for the check that the posting file has room for them.
long MostChainPostings(int account_count);

}  // namespace books
