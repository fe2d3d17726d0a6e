// The nominal ledger as a Beancount file that bean-check accepts: the
// commodity and every account opened on the first day, the balances
// brought forward as one transaction, then one transaction per posted
// line, in record order, as the journal export has them.
//
//   option "operating_currency" "GBP"
//
//   2026-01-01 open Assets:046-BANK-CURRENT-ACCOUNT GBP
//   ...
//   2026-01-01 * "Brought forward"
//     Assets:046-BANK-CURRENT-ACCOUNT  1500.00 GBP
//     ...
//   2026-12-03 * "INV001"
//     record: 2
//     Assets:046-BANK-CURRENT-ACCOUNT   120.00 GBP
//     Income:101-SALES                 -120.00 GBP
//
// An account is named under the root of its kind (export/account_types.h)
// by its number and name, every run of characters other than letters and
// digits made one "-". The record number of a line's first leg is its
// `record` metadata; a leg dated apart from it carries its own date as
// `leg_date`.
#pragma once

#include <string>
#include <vector>

#include "export/account_types.h"
#include "export/journal_format.h"
#include "export/ledger_extract.h"

namespace books {

// Not ok when a posting's date is not a date. Books that do not balance
// are balanced against "Equity:OUT-OF-BALANCE", with a warning. Accounts
// without a declared kind count as assets.
Outcome<ExportText> BeancountText(const LedgerExtract& ledger,
                                  const JournalHeading& heading,
                                  const JournalDeclared& declared);

// "Assets:046-BANK-CURRENT-ACCOUNT".
std::string BeancountAccountName(int number, const std::string& stored_name,
                                 AccountType type);

}  // namespace books
