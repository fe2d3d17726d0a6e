/*
 * Gathers what Reconcile needs from the statement and the books, and refuses in words whatever
 * cannot be reconciled. ReconcileStatement checks in order: the lines, their one bank account, the
 * closing balance, the month end, the marks and the posting chain. Only when all of these hold are
 * the figures worked out. The books are read through the struct passed in and nothing is written,
 * so a snapshot and a held ledger serve alike.
 */
#include "reconcile/statement_reconciliation.h"

#include <cmath>
#include <cstdio>

#include "bankstatement/imported_lines.h"
#include "bankstatement/posting_lines.h"
#include "bankstatement/statement_values.h"

namespace books {
namespace {

// Rounds rather than cuts: 0.29 * 100.0 comes to slightly less than 29 in binary, and a plain cast
// would make it 28.
std::int64_t Pence(double amount) {
  return static_cast<std::int64_t>(std::llround(amount * 100.0));
}

std::string TrimmedRight(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The bank's side of the entry follows the sign: money in debits the bank account, money out
// credits it. A line of +50.00 gives its debit account, one of -50.00 its credit account.
int BankAccountOf(const ImportLine& line) {
  return line.source.pence > 0 ? line.debit_account : line.credit_account;
}

Outcome<std::int64_t> ClosingBalance(const StatementLines& statement,
                                     const ReconcileRequest& request,
                                     std::string& source) {
  // The operator's figure wins over the balance column, even when the last line has a balance.
  if (request.closing_pence) {
    source = "AS GIVEN";
    return *request.closing_pence;
  }
  // Needs at least one line, which ReconcileStatement checks first. Only the last line counts,
  // since an earlier balance is not the closing one.
  const StatementLine& last = statement.lines.back();
  if (last.balance) {
    source = "FROM THE BALANCE COLUMN, LINE " + std::to_string(last.line);
    return *last.balance;
  }
  // Chooses between two refusals only: a balance on an earlier line means the column exists but is
  // blank at the end; none at all means the rules name no such column.
  for (const StatementLine& line : statement.lines)
    if (line.balance)
      return RefusedWith(request.statement + " line " +
                         std::to_string(last.line) +
                         ", the last, has no balance; give the closing "
                         "balance");
  return RefusedWith(request.statement +
                     " gives no closing balance: the rules name no balance "
                     "column (fields ..., balance); give the closing balance");
}

// The bank account's postings since the month end, first to last.
Outcome<std::vector<BankPosting>> PostingsOf(const ReconcileBooks& books,
                                             int account) {
  std::vector<BankPosting> postings;
  // The chain runs from the account's first posting through next_posting until 0. An account
  // without postings starts at 0 and gives an empty list, not a refusal.
  int record = books.accounts[account - 1].first_posting;
  while (record != 0) {
    // The record number is tested before it is read. The limit on the count ends a chain that
    // loops back on itself, which would otherwise never reach 0.
    if (record < 2 || record > books.last_record ||
        postings.size() >= static_cast<std::size_t>(kMaxPostingRecord))
      return RefusedWith("the posting chain of account " +
                         std::to_string(account) +
                         " is damaged; run acct check");
    const Posting posting = books.posting(record);
    postings.push_back({static_cast<int>(posting.date), posting.reference,
                        Pence(posting.amount)});
    record = posting.next_posting;
  }
  return postings;
}

}  // namespace

std::string ShownDate(const StatementDate& date) {
  char text[16];
  // The remainders hold each part to two digits, 2025 showing as 25. The report's columns rely on
  // the result being eight characters wide.
  std::snprintf(text, sizeof text, "%02d.%02d.%02d", date.day % 100,
                date.month % 100, date.year % 100);
  return text;
}

Outcome<std::int64_t> ParseClosingBalance(const std::string& text) {
  // Text without a digit, such as an empty string or a lone minus, is refused here before it
  // reaches the amount parser. The decimal mark is a point whatever the statement's rules say.
  if (text.find_first_of("0123456789") == std::string::npos)
    return RefusedWith("\"" + text + "\" is not an amount");
  return ParseStatementAmount(text, '.');
}

Outcome<ReconciledStatement> ReconcileStatement(const StatementLines& statement,
                                                const ReconcileRequest& request,
                                                const ReconcileBooks& books,
                                                std::int64_t most_pence) {
  if (statement.lines.empty())
    return RefusedWith(request.statement + " has no lines to reconcile");
  std::vector<std::string> names;
  // The names keep the order of the accounts, so that name n-1 belongs to account n.
  for (const Account& account : books.accounts) names.push_back(account.name);
  Outcome<std::vector<ImportLine>> lines =
      PostingLinesOf(statement, names, request.statement, most_pence);
  if (!lines.ok()) return RefusedWith(lines.reason());
  // The first line sets the account and the others are held to it, because one closing balance can
  // be compared with only one ledger balance.
  const int account = BankAccountOf(lines.value().front());
  for (const ImportLine& line : lines.value())
    if (BankAccountOf(line) != account)
      return RefusedWith(
          request.statement + " line " + std::to_string(line.source.line) +
          " is of account " + std::to_string(BankAccountOf(line)) +
          " and the first of account " + std::to_string(account) +
          ": a reconciliation is of one bank account");
  ReconciledStatement result;
  const Outcome<std::int64_t> closing =
      ClosingBalance(statement, request, result.closing_source);
  if (!closing.ok()) return RefusedWith(closing.reason());
  const StatementDate last_date = lines.value().back().source.date;
  const StatementDate month_end =
      LedgerDate(static_cast<int>(books.last_month_end));
  // A month end of 0 means none is recorded, and the test is passed over. A month end on the
  // statement's last day is accepted; one on the 31st refuses a statement ending on the 28th.
  if (books.last_month_end > 0 && month_end > last_date)
    return RefusedWith(
        "the month end of " + ShownDate(month_end) +
        " has carried forward the postings after the statement's last date, " +
        ShownDate(last_date) +
        ", so the ledger no longer knows the bank account's balance on that "
        "day; reconcile a statement that ends on or after the month end");

  const Outcome<SeenMarks> marks =
      ReadSeenMarks(books.seen, kImportedLinesFile);
  if (!marks.ok()) return RefusedWith(marks.reason());
  const Outcome<std::vector<BankPosting>> postings = PostingsOf(books, account);
  if (!postings.ok()) return RefusedWith(postings.reason());

  ReconciliationInput input;
  input.account = account;
  // The lines are moved, so `lines` must not be used after this; the fingerprints are taken from
  // input.lines, and last_date was copied out beforehand.
  input.lines = std::move(lines.value());
  input.fingerprints = LineFingerprints(input.lines);
  input.closing_pence = closing.value();
  input.balance_pence = Pence(books.accounts[account - 1].balance);
  input.postings = postings.value();
  input.marks = marks.value();
  result.figures = Reconcile(input);
  result.account_name = TrimmedRight(books.accounts[account - 1].name);
  // True when a month end falls after the last reconciliation, or when there was none: marked at
  // 31.01 with a month end at 28.02 gives true, marked at 28.02 gives false.
  result.postings_carried =
      books.last_month_end > 0 &&
      (!result.figures.previous || result.figures.previous->date < month_end);
  return result;
}

}  // namespace books
