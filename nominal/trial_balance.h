// The nominal trial balance: every account whose balance shows as at least
// 0.01, in the debit or the credit column, with the grand totals. Printed
// by LGACCPRD for the final accounts and again by LGASSETS when the year has
// been closed.
#pragma once

#include "library/context.h"
#include "nominal/nominal_ledger.h"

namespace books {

// How the grand totals are added up: the amounts as printed (rounded to two
// decimals) or the balances as held.
enum class TrialBalanceTotals { kAsPrinted, kAsHeld };

// Prints the trial balance of accounts 1..account_count, starting on a new
// page numbered 1; shows "TRIAL BALANCE PRINTING" on row 23 meanwhile.
void PrintTrialBalance(Context& context, NominalLedger& ledger,
                       TrialBalanceTotals totals);

}  // namespace books
