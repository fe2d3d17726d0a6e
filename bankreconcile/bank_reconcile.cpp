/*
 * Asks for a statement file, a rules file and a closing balance, sets the statement against the
 * books, prints the outcome and marks it when the figures agree and the operator consents. One
 * Reconciling value lasts through the loop, so the names used in one round are offered in the next
 * and the news of a round appears when the questions start again. A refusal before printing is
 * shown on screen and sends empty news back to the loop. Marking comes last, after the print run
 * has ended, so declining it leaves a finished report.
 */
#include "bankreconcile/bank_reconcile.h"

#include <optional>
#include <string>

#include "bankstatement/statement_files.h"
#include "library/file_locks.h"
#include "library/file_name_field.h"
#include "library/form_field.h"
#include "library/help_line.h"
#include "library/money_format.h"
#include "library/program_start.h"
#include "library/report.h"
#include "library/runtime.h"
#include "library/screen_ops.h"
#include "library/yes_no_question.h"
#include "reconcile/reconcile_books.h"
#include "reconcile/reconciliation_marking.h"
#include "reconcile/reconciliation_report.h"
#include "reconcile/statement_reconciliation.h"

namespace books {
namespace {

constexpr char kTitle[] = "RECONCILE A BANK STATEMENT";
constexpr int kStatementRow = 9;
constexpr int kRulesRow = 11;
constexpr int kBalanceRow = 13;
constexpr int kFileColumn = 22;
constexpr int kFileWidth = 57;
constexpr int kBalanceWidth = 14;
// Where a refusal or the verdict is shown whole: a reason names a file, a
// line and a field, more than the help line holds.
constexpr int kReasonRow = 15;
// Four rows of 79 characters hold 316 in all, on rows 15 to 18, clear of the question on row 20.
constexpr int kReasonRows = 4;
constexpr int kQuestionRow = 20;
constexpr int kNewsRow = 23;

struct Reconciling {
  ReconcileRequest request;
  std::string balance_typed;
  std::string news;  // row 23 of the next file question
};

// Clears everything from row 15 down, the question and news rows included, so it must run before
// they are written. The text is cut every 79 characters wherever words fall: 200 characters take
// two full rows and 42 on the third, and what goes beyond 316 is dropped.
void ShowReason(Context& context, const std::string& reason) {
  ClearToEndOfScreen(context, kReasonRow, 1);
  for (int row = 0; row < kReasonRows; ++row) {
    const std::size_t at = static_cast<std::size_t>(row) * 79;
    // Leaves before substr is asked for a start beyond the end of the text, which would throw.
    if (at >= reason.size()) break;
    WriteAt(context, kReasonRow + row, 1, reason.substr(at, 79));
  }
}

void ShowFileScreen(Context& context, Reconciling& r) {
  ShowScreenHeader(context, kTitle);
  WriteAt(context, 6, 5,
          "A bank statement in CSV, read by its rules, against the bank");
  WriteAt(context, 7, 5,
          "account in the ledger: the report is printed, and marked if it "
          "agrees.");
  WriteAt(context, kStatementRow, 5, "Statement file");
  WriteAt(context, kRulesRow, 5, "Rules file");
  WriteAt(context, kBalanceRow, 5, "Closing balance");
  WriteAt(context, kStatementRow, kFileColumn, r.request.statement);
  WriteAt(context, kRulesRow, kFileColumn, r.request.rules);
}

FormField<std::string> FileField(Context& context, int row,
                                 const std::string& what,
                                 const std::string& shown) {
  return ExistingFileField(context, row, kFileColumn, kFileWidth, what, shown);
}

// The statement, the rules and the closing balance; false for "E" at the
// statement.
bool AskRequest(Context& context, Reconciling& r) {
  // The screen is not redrawn between rounds, so the old row is cleared first, or the tail of a
  // longer message would show behind a shorter one.
  if (!r.news.empty()) {
    ClearToEndOfLine(context, kNewsRow, 1);
    WriteAt(context, kNewsRow, 1, r.news.substr(0, 79));
  }
  // E at the rules or the balance starts again at the statement; names accepted so far are already
  // in the request and are shown as the defaults.
  for (;;) {
    FormField<std::string> statement = FileField(
        context, kStatementRow, "Statement file", r.request.statement);
    statement.help.takes = {
        "The bank statement in CSV: the file's name from the folder acct "
        "was started in, or from /, up to 57 characters."};
    statement.help.keys = {{"E", "returns to the nominal ledger menu"}};
    const FieldAnswer<std::string> typed = Ask(context, statement);
    if (typed.Is("E")) return false;
    if (typed.value) r.request.statement = *typed.value;

    FormField<std::string> rules =
        FileField(context, kRulesRow, "Rules file", r.request.rules);
    rules.help.takes = {
        "The statement's rules in hledger's CSV rules format, as the import "
        "reads them; a balance column (fields ..., balance) gives the "
        "closing balance."};
    rules.help.keys = {{"E", "goes back to the statement file"}};
    const FieldAnswer<std::string> chosen = Ask(context, rules);
    if (chosen.Is("E")) continue;
    if (chosen.value) r.request.rules = *chosen.value;

    // The field's value is itself optional, so that an answer can stand for "no amount given".
    FormField<std::optional<std::int64_t>> balance;
    balance.row = kBalanceRow;
    balance.column = kFileColumn;
    balance.width = kBalanceWidth;
    balance.name = "Closing balance";
    balance.takes = "an amount, - when overdrawn";
    // The empty answer is listed beside E because Enter has a meaning of its own here: take the
    // balance column's figure.
    balance.own_answers = {"E", ""};
    balance.help.takes = {
        "The bank's balance at the end of the statement, in credit above "
        "zero (-12.50 overdrawn). Enter takes it from the statement's "
        "balance column, on its last line."};
    balance.help.enter = "takes the balance column's";
    balance.help.keys = {{"E", "goes back to the statement file"}};
    balance.check =
        [](const std::string& answer) -> Outcome<std::optional<std::int64_t>> {
      const Outcome<std::int64_t> pence = ParseClosingBalance(answer);
      if (!pence.ok()) return RefusedWith("Closing balance: " + pence.reason());
      return std::optional<std::int64_t>(pence.value());
    };
    const FieldAnswer<std::optional<std::int64_t>> given =
        Ask(context, balance);
    if (given.Is("E")) continue;
    // Set afresh each round: Enter clears an amount typed for an earlier statement, which would
    // otherwise be applied to this one.
    r.request.closing_pence = given.value ? *given.value : std::nullopt;
    return true;
  }
}

// Drops leading spaces only; a text of nothing but spaces becomes empty.
std::string Trimmed(const std::string& text) {
  const std::size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? "" : text.substr(start);
}

// The unexplained amount is subtracted in whole pence and divided by 100 afterwards, so no
// rounding enters the subtraction. A difference of 1500 of which 1250 is explained is worded as
// 2.50.
std::string Words(Context& context, const ReconciledStatement& done) {
  const Reconciliation& figures = done.figures;
  if (figures.Agrees()) return "RECONCILED";
  return "NOT RECONCILED: " +
         Trimmed(FormatMoneySigned(
             context,
             static_cast<double>(figures.Difference() - figures.Explained()) /
                 100.0)) +
         " is not explained";
}

bool AskToMark(Context& context) {
  YesNoQuestion question;
  question.row = kQuestionRow;
  question.column = 1;
  question.question = "Mark the statement as reconciled ? (Y/N) ";
  // E counts as no, like N, so the key that goes back elsewhere never marks the statement.
  question.no_keys = "NE";
  question.help.title = "Mark the statement";
  question.help.takes = {
      "Y records in BANKSEEN that the statement's lines are reconciled, "
      "with the postings left outstanding, so that the next reconciliation "
      "starts from here. N marks nothing."};
  question.help.enter = "counts as Y";
  question.help.keys = {{"Y", "marks the statement"}, {"N", "marks nothing"}};
  question.refusal = "Press Y (or Enter) to mark the statement, N not to";
  return AskYesNo(context, question);
}

// The report printed and its verdict shown; marked when it agrees and the
// operator says so. Returns the news for the file screen.
std::string Reconcile(Context& context, Reconciling& r) {
  const std::string name = r.request.statement;
  const Outcome<StatementLines> lines =
      ReadStatementFiles(context.platform.disk, name, r.request.rules);
  // From here to the printing, a refusal shows its reason and returns empty news, which tells the
  // caller that no report was made.
  if (!lines.ok()) {
    ShowReason(context, lines.reason());
    return "";
  }
  const ReconcileBooksRead read =
      ReadReconcileBooks(context, context.platform.lock_patience);
  if (!read.ok) {
    ShowReason(context, read.reason);
    return "";
  }
  // The limit is multiplied by 100 to be in pence, the unit of the figures it is compared with.
  const auto most_pence =
      static_cast<std::int64_t>(context.values.money_size_limit * 100);
  const Outcome<ReconciledStatement> done =
      ReconcileStatement(lines.value(), r.request, read.books, most_pence);
  if (!done.ok()) {
    ShowReason(context, done.reason());
    return "";
  }
  // Printed whether or not the figures agree, so a statement that does not reconcile still leaves
  // a report to work from.
  PrintReconciliation(context, name, done.value());
  const std::optional<PrintRunSummary> printed = EndPrintRun(context);
  const std::string where =
      printed ? "; printed to " + printed->destination : std::string();
  // Shown before the question is asked, because it clears the question's row too.
  ShowReason(context, Words(context, done.value()));
  // Figures that agree can still carry a reason against marking, so agreement is tested first and
  // this refusal after it.
  const std::string refusal = done.value().figures.MarkRefusal();
  if (!done.value().figures.Agrees()) return name + ": not reconciled" + where;
  if (!refusal.empty()) {
    ShowReason(context, "RECONCILED, but not marked: " + refusal);
    return name + ": reconciled, not marked" + where;
  }
  if (!AskToMark(context)) return name + ": reconciled, not marked" + where;
  try {
    // A refusal to mark comes back as a value, a file in use as an exception; both end with
    // nothing marked, though the report is already printed.
    const MarkingOutcome marked =
        MarkReconciliation(context, lines.value(), r.request);
    if (!marked.refusal.empty()) {
      ShowReason(context, marked.refusal + "; nothing was marked");
      return name + ": not marked";
    }
  } catch (const FileInUse& in_use) {
    ShowReason(context, in_use.message + "; nothing was marked");
    return name + ": not marked";
  }
  // Removes the answered question and leaves the verdict above it standing.
  ClearToEndOfLine(context, kQuestionRow, 1);
  return name + ": reconciled and marked" + where;
}

}  // namespace

// The file screen is drawn once, outside the loop, so a reason or verdict stays in view while the
// next round is asked for. The loop relies on ReturnToMenu not coming back: if it did, Reconcile
// would run on the request left over from before.
void RunBankReconcile(Context& context) {
  ProgramStart(context);
  Reconciling r;
  ShowFileScreen(context, r);
  for (;;) {
    if (!AskRequest(context, r)) ReturnToMenu(context, LGMENU, {});
    r.news = Reconcile(context, r);
    if (r.news.empty()) r.news = "Nothing was reconciled: see above";
  }
}

}  // namespace books
