// The "BANK RECONCILIATION" report: the statement's closing balance, the
// ledger's balance on the same day, the difference and what explains it,
// and whether the two agree. Printed as report pages by the reconciliation
// program, written plain to standard output by `acct report --reconcile`.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "library/context.h"
#include "reconcile/statement_reconciliation.h"

namespace books {

inline constexpr char kReconciliationTitle[] = "BANK RECONCILIATION";

// The report's lines under its headings, 80 columns at most.
std::vector<std::string> ReconciliationLines(Context& context,
                                             const ReconciledStatement& done);

// The report on the printer, its pages headed by the company, the date,
// the title, the bank account and the statement.
void PrintReconciliation(Context& context, const std::string& statement,
                         const ReconciledStatement& done);

// The same lines without the printer's control texts and page breaks.
void WriteReconciliation(Context& context, const std::string& statement,
                         const ReconciledStatement& done, std::ostream& out);

}  // namespace books
