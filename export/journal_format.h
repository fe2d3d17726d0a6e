// The nominal ledger as a plain-text accounting journal that hledger and
// ledger read: the brought-forward balances as one opening transaction,
// then one transaction per posted line, in record order.
//
//   2026-12-01 Brought forward
//       046 BANK CURRENT ACCOUNT                 1500.00
//       ...
//   2026-12-03 (2) INV001
//       046 BANK CURRENT ACCOUNT                  120.00
//       101 SALES                                -120.00
//
// The code in brackets is the record number of the line's first leg, as
// in the CSV export. Accounts are named by their number in three digits
// and their name with single blanks, a ":" (an account level to these
// tools) shown as "-". The description is the legs' references, each
// once; a ";" (a comment to these tools) is shown as "," and a "|" (a
// payee and note split) as "/". A leg dated apart from its line's first
// leg carries its own date as a "; [YYYY-MM-DD]" comment.
#pragma once

#include <string>
#include <vector>

#include "base/outcome.h"
#include "export/account_types.h"
#include "export/ledger_extract.h"

namespace books {

struct JournalHeading {
  std::string company_name;
  std::string export_date;  // YYYY-MM-DD, also the opening date when the
                            // ledger has no postings
};

// What the journal declares before its transactions.
struct JournalDeclared {
  // The commodity every amount carries, declared with two decimals so
  // that ledger prints them (it prints bare amounts without decimals);
  // empty for bare amounts.
  std::string commodity;
  // The kind of account n at [n - 1], declared with each account so that
  // hledger's balance sheet and income statement place it (see
  // export/journal_declarations.h); nothing is declared when empty.
  std::vector<AccountType> account_types;
};

struct ExportText {
  std::string text;
  std::vector<std::string> warnings;  // said on standard error
};

// Refused when a posting's date is not a date or an amount is beyond money
// (BeyondMoney). Books that do not balance
// (brought forward, or a run left unfinished) are balanced against an
// account "OUT OF BALANCE", with a warning, so that the tools still read
// every other account's balance.
Outcome<ExportText> JournalText(const LedgerExtract& ledger,
                                const JournalHeading& heading,
                                const JournalDeclared& declared = {});

// A name as a journal account: "046 BANK CURRENT ACCOUNT".
std::string JournalAccountName(int number, const std::string& stored_name);

// A reference as it may stand in a journal description.
std::string JournalReference(const std::string& stored_reference);

}  // namespace books
