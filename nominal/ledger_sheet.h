// The ledger sheet of one account: its postings since the last month end
// with running balances, paged every 50 postings. Printed by the month end
// and by the completion of the final accounts, and on demand by the account
// enquiry.
#pragma once

#include <vector>

#include "library/context.h"
#include "nominal/nominal_ledger.h"

namespace books {

// Prints the ledger sheet of account n, `account` being its record as read.
void PrintLedgerSheet(Context& context, NominalLedger& ledger, int n,
                      const Account& account);

// The same sheet from the account's postings already read, first to last,
// for a program that looks at the ledger without holding its files.
void PrintLedgerSheet(Context& context, int n, const Account& account,
                      const std::vector<Posting>& postings);

}  // namespace books
