// A bank statement's closing balance set against the bank account's
// balance in the ledger on the statement's last date, and what explains
// the difference: the account's postings the bank has not shown
// (cheques not yet presented, typed entries), and the statement's lines
// the ledger does not hold (not yet imported, or taken out at the review).
// A line taken out because a typed posting stands for it is paired with
// that posting. Only the figures: the books are read, printed and marked
// in reconcile/.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bankstatement/imported_lines.h"
#include "bankstatement/posting_lines.h"
#include "bankstatement/statement_values.h"

namespace books {

// A posting of the bank account as the posting file holds it.
struct BankPosting {
  int date_number = 0;  // YYMMDD
  std::string reference;
  std::int64_t pence = 0;  // signed: a debit (money into the bank) above 0
};

struct ReconciliationInput {
  int account = 0;  // the bank account
  // The statement's lines, oldest first, and their fingerprints.
  std::vector<ImportLine> lines;
  std::vector<std::string> fingerprints;
  std::int64_t closing_pence = 0;     // the bank's balance after the last line
  std::int64_t balance_pence = 0;     // the account's balance in the ledger now
  std::vector<BankPosting> postings;  // the account's, since the month end
  SeenMarks marks;
};

struct OpenLine {
  int line = 0;  // of the statement file
  StatementDate date;
  std::string description;
  std::int64_t pence = 0;
  std::string fingerprint;
  bool taken_out = false;  // at the review of its import
};

struct OpenPosting {
  LedgerItem item;
  // Outstanding at the last reconciliation and since carried forward by a
  // month end: the posting file no longer holds it.
  bool carried = false;
};

struct PairedEntry {
  OpenPosting posting;
  OpenLine line;
};

struct Reconciliation {
  int account = 0;
  StatementDate first_date, last_date;
  std::int64_t closing_pence = 0;
  std::int64_t ledger_pence = 0;  // the account's balance on last_date
  long imported = 0;              // lines the ledger holds by their import
  long settled_before = 0;        // lines an earlier reconciliation settled
  std::vector<OpenPosting> not_on_statement;
  std::vector<OpenLine> not_in_ledger;
  std::vector<PairedEntry> paired;
  std::optional<AgreedReconciliation> previous;
  // Imported lines of this statement not settled before.
  std::vector<std::string> imported_fingerprints;

  std::int64_t Difference() const { return closing_pence - ledger_pence; }
  // What the lists add up to, as a difference of the bank from the ledger.
  std::int64_t Explained() const;
  bool Agrees() const { return Difference() == Explained(); }
  // Why an agreeing reconciliation cannot be marked (statement lines the
  // ledger does not hold would be forgotten once a later statement no
  // longer shows them); empty when it can.
  std::string MarkRefusal() const;
  // What marking it adds to BANKSEEN.
  ReconciliationMarks Marks() const;
  // Whether marking it would say nothing BANKSEEN does not: the same
  // statement marked again.
  bool MarkedAlready() const;
};

// The date of a ledger date number, its two-digit year taken as 1950 to
// 2049 as the import writes them.
StatementDate LedgerDate(int date_number);

Reconciliation Reconcile(const ReconciliationInput& input);

}  // namespace books
