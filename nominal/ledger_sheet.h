// The ledger sheet of one account: its postings since the last month end
// with running balances, paged every 50 postings. Printed by the month end
// and by the completion of the final accounts.
#pragma once

#include "library/context.h"
#include "nominal/nominal_ledger.h"

namespace books {

// Prints the ledger sheet of account n, `account` being its record as read.
void PrintLedgerSheet(Context& context, NominalLedger& ledger, int n,
                      const Account& account);

}  // namespace books
