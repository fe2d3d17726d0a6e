// A bank statement reconciled with the books: its lines found on the
// ledger's accounts, its closing balance chosen, and the bank account's
// postings and BANKSEEN's marks set against them (the figures are
// bankstatement/reconciliation.h). The books arrive read, by whichever
// way the caller holds them: a snapshot for a report, the update's own
// reads for a marking.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bankstatement/reconciliation.h"
#include "bankstatement/statement_lines.h"
#include "base/outcome.h"
#include "nominal/ledger.h"

namespace books {

struct ReconcileRequest {
  std::string statement;  // the CSV file
  std::string rules;
  // Given by the operator; otherwise the balance column's, on the last line.
  std::optional<std::int64_t> closing_pence;
};

// What a reconciliation reads of the books.
struct ReconcileBooks {
  std::vector<Account> accounts;        // account n at [n-1]
  std::function<Posting(int)> posting;  // record r of the posting file
  int last_record = 1;
  std::string seen;          // BANKSEEN's text; empty when there is none
  float last_month_end = 0;  // YYMMDD; 0 when the ledger has no record
};

struct ReconciledStatement {
  Reconciliation figures;
  std::string account_name;  // the bank account's, blanks at the end off
  // Where the closing balance came from, for the report.
  std::string closing_source;
  // A month end since the last reconciliation carried the posting file
  // forward: typed postings before it that the bank has not shown can no
  // longer be listed.
  bool postings_carried = false;
};

// The reconciliation of `statement` (the lines of request.statement) with
// `books`, or why there is none, in words: a statement of no lines or of
// more than one bank account, no closing balance, a month end after the
// statement's last date (the ledger's balance on that day is gone), a
// BANKSEEN or a posting chain that cannot be read.
Outcome<ReconciledStatement> ReconcileStatement(const StatementLines& statement,
                                                const ReconcileRequest& request,
                                                const ReconcileBooks& books,
                                                std::int64_t most_pence);

// The amount `text` gives in pence ("1234.56", "-12", "1,234.56"), as a
// closing balance is typed.
Outcome<std::int64_t> ParseClosingBalance(const std::string& text);

// DD.MM.YY, as the ledger's dates are shown.
std::string ShownDate(const StatementDate& date);

}  // namespace books
