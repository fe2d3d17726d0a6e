#include "monthend/month_end.h"

#include <string>

#include "books/company_files.h"
#include "books/company_update.h"
#include "library/field_help.h"
#include "library/file_locks.h"
#include "library/file_request.h"
#include "library/form_field.h"
#include "library/help_line.h"
#include "library/message_screen.h"
#include "library/program_start.h"
#include "library/report.h"
#include "library/run_backup.h"
#include "library/runtime.h"
#include "library/screen_ops.h"
#include "nominal/ledger_sheet.h"
#include "nominal/ledger_update.h"
#include "nominal/month_end_record.h"
#include "nominal/nominal_ledger.h"

namespace books {
namespace {

constexpr char kTitle[] = "NOMINAL MONTH END";

void LeaveToMenu(Context& context) {
  context.platform.files.CloseAll();
  TransferTo(context, LGMENU);
}

// Opens both files; a file the month end cannot work on refuses the start
// before anything is written.
void OpenLedger(Context& context, NominalLedger& ledger) {
  const Outcome<void> check = ledger.OpenCheckedFiles();
  if (!check.ok()) RefuseToStart(context, kTitle, check.reason(), LGMENU);
}

// The warning below is made true: from here to the end nobody else may
// have the files, and a month end that cannot have them says who does.
void TakeLedgerAlone(Context& context, NominalLedger& ledger) {
  for (int handle : ledger.HeldFiles()) {
    const Outcome<void> taken = TakeFile(context, handle, LockKind::kAlone);
    if (!taken.ok()) RefuseToStart(context, kTitle, taken.reason(), LGMENU);
  }
  const std::string left = FinishRunLeftMeanwhile(context, ledger);
  if (!left.empty()) RefuseToStart(context, kTitle, left, LGMENU);
  // Another program may have posted between the start and the lock.
  ledger.RefreshControl();
}

void ShowWarning(Context& context) {
  if (InstallationOption(context.session, 33) == "N") return;
  static constexpr const char* kLines[] = {
      "** ALL OTHER USERS MUST NOW SHUT DOWN **",
      "**         ------------------         **",
      "** IF ANY ACCESS IS ATTEMPTED ON ANY  **",
      "** OTHER SCREENS THE DATA MAY BECOME  **",
      "** CORRUPT ....                       **"};
  SetColours(context, Scheme::kBright);
  for (int i = 0; i < 5; ++i) WriteAt(context, 9 + i, 25, kLines[i]);
  SetColours(context, Scheme::kNormal);
}

// A one-letter question on row 7, its answer typed just after it: Y is
// true; `no` (the answers that mean no) false; anything else is refused
// with `refusal`.
FormField<bool> YesNoField(int column, const std::string& question,
                           const std::string& no, const std::string& refusal) {
  FormField<bool> field;
  field.prompt = question;
  field.prompt_column = column;
  field.row = 7;
  field.column = column + static_cast<int>(question.size());
  field.width = 1;
  field.name = question.substr(0, question.find_last_not_of(' ') + 1);
  field.check = [no, refusal](const std::string& answer) -> Outcome<bool> {
    if (answer == "Y") return true;
    if (answer == no) return false;
    return RefusedWith(refusal);
  };
  return field;
}

// "Continue Month End? ": true to go on.
bool ConfirmMonthEnd(Context& context) {
  FormField<bool> field =
      YesNoField(31, "Continue Month End? ", "N",
                 "Answer Y to run the month end, N or E to go back");
  field.own_answers = {"E"};
  field.help.takes = {
      "Y or N. The month end prints ledger sheets if asked, "
      "carries every balance forward and empties the posting "
      "file; it cannot be stopped once begun."};
  field.help.keys = {{"Y", "goes on to the month end"},
                     {"N or E", "returns to the menu, nothing changed"}};
  const FieldAnswer<bool> answer = Ask(context, field);
  return answer.value.value_or(false);
}

bool AskForLedgerSheets(Context& context) {
  FormField<bool> field =
      YesNoField(23, "Do you want to print ledger sheets ", "N",
                 "Answer Y to print ledger sheets or N for none");
  field.help.takes = {
      "Y or N: a ledger sheet lists an account's postings of "
      "the month with running balances. There is no going back "
      "from here."};
  field.help.keys = {{"Y", "prints a sheet for every account with postings"},
                     {"N", "prints nothing"}};
  return *Ask(context, field).value;
}

void RollOverAccounts(Context& context, NominalLedger& ledger,
                      CompanyUpdate& update, bool print_sheets) {
  // Every account is read and, with the sheets, every posting: each file
  // in one read instead of one a record (the month end has them alone).
  update.ReadAhead(ledger.FileNumbers().account);
  if (print_sheets) update.ReadAhead(ledger.FileNumbers().posting);
  const int n_accounts = context.session.account_count;
  for (int n = 1; n <= n_accounts; ++n) {
    Account account = ledger.ReadAccount(n);
    if (account.first_posting == 0) continue;
    if (print_sheets) PrintLedgerSheet(context, ledger, n, account);
    account.first_posting = 0;
    account.last_posting = 0;
    account.brought_forward = account.balance;
    ledger.WriteAccount(n, account);
  }
}

}  // namespace

void RunMonthEnd(Context& context) {
  ProgramStart(context);
  NominalLedger ledger(context, kPostingProgramFiles);
  OpenLedger(context, ledger);
  ShowScreenHeader(context, kTitle);
  TakeLedgerAlone(context, ledger);
  ShowWarning(context);
  if (!ConfirmMonthEnd(context)) LeaveToMenu(context);
  BackUpBeforeRun(context, kTitle, "month end", LGMENU);
  const bool print_sheets = AskForLedgerSheets(context);
  // The accounts are rolled over in the files only at the commit: every
  // sheet is in the printer's hands before it, delivered in large pieces
  // rather than sheet by sheet. A printer that fails part way leaves the
  // month open, to be run again.
  CompanyUpdate update(context, "month end", {LedgerPart(ledger)},
                       PrintPolicy::kInPieces);
  RollOverAccounts(context, ledger, update, print_sheets);
  ledger.WriteControlRecord(1);
  // The month's date goes with the roll-over, so that no stock movement is
  // later dated into the month it closed.
  update.ReplaceText(MonthEndRecordPath(context.session),
                     MonthEndRecordText(context.session.session_date_number));
  update.Commit();
  LeaveToMenu(context);
}

}  // namespace books
