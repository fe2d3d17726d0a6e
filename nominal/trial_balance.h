// The nominal trial balance printed on report pages: every account whose
// balance shows as at least 0.01, in the debit or the credit column, with
// the grand totals. Printed by LGACCPRD for the final accounts, again by
// LGASSETS when the year has been closed, and on demand from the trial
// balance on the screen.
#pragma once

#include "library/context.h"
#include "nominal/nominal_ledger.h"
#include "nominal/trial_balance_figures.h"

namespace books {

// Prints the trial balance of accounts 1..account_count, starting on a new
// page numbered 1; shows "TRIAL BALANCE PRINTING" on row 23 meanwhile.
void PrintTrialBalance(Context& context, NominalLedger& ledger,
                       TrialBalanceTotals totals);

// Prints figures already made, in the same layout.
void PrintTrialBalance(Context& context, const TrialBalanceFigures& figures);

}  // namespace books
