#include "accountsproduction/accounts_production.h"

#include "accountsproduction/adjustment_list.h"
#include "accountsproduction/chart_check.h"
#include "accountsproduction/closing_values.h"
#include "accountsproduction/depreciation.h"
#include "accountsproduction/percentage_screen.h"
#include "accountsproduction/period.h"
#include "accountsproduction/unfinished_run.h"
#include "library/date_order.h"
#include "library/entry_checks.h"
#include "library/field_help.h"
#include "library/field_input.h"
#include "library/file_locks.h"
#include "library/form_field.h"
#include "library/help_line.h"
#include "library/message_screen.h"
#include "library/program_start.h"
#include "library/run_backup.h"
#include "library/runtime.h"
#include "library/screen_ops.h"
#include "library/yes_no_question.h"
#include "nominal/ledger_update.h"
#include "nominal/trial_balance.h"
#include "yearend/chain_run.h"

namespace books {

namespace {

constexpr int kNoteRow = 21;

[[noreturn]] void BackToMenu(ProductionState& state) {
  ReturnToMenu(state.context, LGMENU, state.ledger.HeldFiles());
}

[[noreturn]] void Refuse(Context& context, const std::string& message) {
  RefuseToStart(context, kProductionTitle, message, LGMENU);
}

// The record of the final closes so far, which a final run must not
// reach back into; one that cannot be read stops the run before it
// starts, since a close could be made twice without it.
void ReadCloses(ProductionState& state) {
  Context& context = state.context;
  const Outcome<std::vector<FinalClose>> read =
      ReadCloseRecord(context.platform.disk, context.session);
  if (!read.ok())
    Refuse(context, "The record of the final closes of this ledger\n" +
                        CloseRecordPath(context.session) +
                        "\ncannot be used: " + read.reason() +
                        ".\nNothing has been changed.");
  state.closes = read.value();
}

// Loads the chart and opens the files; refuses to start on a chart or files
// the chain cannot run on.
void OpenLedger(ProductionState& state) {
  Context& context = state.context;
  NominalLedger& ledger = state.ledger;
  const Outcome<void> loaded = ledger.LoadCategories();
  if (!loaded.ok()) Refuse(context, loaded.reason());
  const int count = context.session.account_count;
  const Outcome<void> chart = CheckChainAccounts(ledger, count);
  if (!chart.ok()) Refuse(context, chart.reason());
  const Outcome<void> check = ledger.OpenCheckedFiles();
  if (!check.ok()) Refuse(context, check.reason());
  ReadCloses(state);
}

// The warning is made true: from here to the end of the chain nobody else
// may have the files (the locks go with the files, which LGASSETS closes),
// and a start that cannot have them says who does.
void TakeLedgerAlone(ProductionState& state) {
  Context& context = state.context;
  for (int handle : state.ledger.HeldFiles()) {
    const Outcome<void> taken = TakeFile(context, handle, LockKind::kAlone);
    if (!taken.ok()) Refuse(context, taken.reason());
  }
  const std::string left = FinishRunLeftMeanwhile(context, state.ledger);
  if (!left.empty()) Refuse(context, left);
  // Held alone, the files change only through this process's table, which
  // keeps the copies true: the chain reads each file once. The copies go
  // with the hold (FileTable gives them up with the use byte).
  for (int handle : state.ledger.HeldFiles())
    context.platform.files.ReadAhead(handle);
  state.ledger.RefreshControl();
}

// Refuses to start when the posting file could fill up half-way through the
// chain.
void CheckRoom(ProductionState& state) {
  if (!state.ledger.HasRoomFor(
          MostChainPostings(state.context.session.account_count)))
    Refuse(state.context,
           "The nominal posting file has too little room left for\n"
           "the postings of accounts production.\n"
           "Run the month end first.");
}

void ShowWarning(Context& context) {
  const std::string across(41, static_cast<char>(196));
  const std::string vertical(1, static_cast<char>(179));
  SetColours(context, Scheme::kReverse);
  WriteAt(context, 12, 20,
          static_cast<char>(218) + across + static_cast<char>(191));
  for (int row = 13; row <= 17; ++row)
    WriteAt(context, row, 20, vertical + std::string(41, ' ') + vertical);
  WriteAt(context, 18, 20,
          static_cast<char>(192) + across + static_cast<char>(217));
  WriteAt(context, 13, 38, "WARNING");
  WriteAt(context, 14, 38, "=======");
  WriteAt(context, 15, 24, "BEFORE YOU CONTINUE YOU MUST ENSURE");
  WriteAt(context, 16, 24, "THAT NO OTHER USERS ARE USING THESE");
  WriteAt(context, 17, 24, "ACCOUNTS DATA FILES................");
  SetColours(context, Scheme::kNormal);
}

// "Y" (or Enter) goes on, "N" backs out; anything else is refused.
bool AskToContinue(Context& context) {
  YesNoQuestion question;
  question.row = 7;
  question.column = 32;
  question.question = "OK to continue ? ";
  question.enter_shows_yes = true;
  question.help.title = "OK to continue ?";
  question.help.takes = {"One key, a capital letter: Y or N."};
  question.help.enter = "counts as Y";
  question.help.keys = {{"Y", "starts accounts production"},
                        {"N", "returns to the nominal ledger menu"}};
  question.refusal = "Press Y (or Enter) to continue or N to go back";
  return AskYesNo(context, question);
}

void AskMode(Context& context) {
  FormField<AccountsMode> field;
  field.prompt = "Draft or Final accounts ? ";
  field.prompt_column = 29;
  field.row = 9;
  field.column = 55;
  field.width = 1;
  field.help.title = "Draft or Final accounts ?";
  field.help.takes = {"D or F."};
  field.help.keys = {{"D",
                      "draft accounts: everything the run posts is undone "
                      "at its end"},
                     {"F", "final accounts: the run closes the year"}};
  // Asked again without the bell.
  field.bell = false;
  field.check = [](const std::string& answer) -> Outcome<AccountsMode> {
    if (answer == "D") return AccountsMode::kDraft;
    if (answer == "F") return AccountsMode::kFinal;
    return RefusedWith("Answer D for draft accounts or F for final accounts");
  };
  ChainRun(context).SetMode(*Ask(context, field).value);
}

// Whether a period starting at `start` (YYMMDD) may be run: a final run
// may not reach back into a year already closed, and a draft over one says
// so on the help line.
Outcome<void> ClearOfCloses(ProductionState& state, int start) {
  Context& context = state.context;
  if (state.closes.empty()) return {};
  const FinalClose& last = state.closes.back();
  if (!DateBefore(start, last.period_end)) return {};
  if (ChainRun(context).Final())
    return RefusedWith("Closed already: " + CloseText(last) + "; start from " +
                       DateToText(last.period_end));
  ShowHint(context, "A draft over a closed period: " + CloseText(last));
  return {};
}

// The start of the period, which must come before the session date and,
// for the final accounts, not before the end of the last close; false when
// the operator backs out.
bool AskStartDate(ProductionState& state) {
  Context& context = state.context;
  constexpr int kRow = 11;
  constexpr int kColumn = 50;
  FormField<DateEntry> field;
  // The question runs to the end of its row: a refused date is shown as
  // DD.MM.YY, wider than the field that asks again, and its tail goes
  // with the question.
  field.prompt = "Start of period date ?" + std::string(80 - kColumn, ' ');
  field.prompt_column = 28;
  field.row = kRow;
  field.column = kColumn;
  field.width = 6;
  field.name = "Start of period date ?";
  field.own_answers = {"E", "C"};
  field.help = DateFieldHelp();
  field.help.title.clear();
  field.help.takes.push_back("The period runs from this date to today, " +
                             context.session.session_date +
                             "; depreciation is worked out for its days.");
  if (!state.closes.empty())
    field.help.takes.push_back(
        "The last final close: " + CloseText(state.closes.back()) +
        "; the final accounts start from its end.");
  field.help.keys = {{"R",
                      "takes today's date (refused: the start must be "
                      "earlier)"},
                     {"E or C", "returns to the nominal ledger menu"}};
  field.check = [&](const std::string& answer) -> Outcome<DateEntry> {
    const Outcome<DateEntry> date = DateOfAnswer(context, answer);
    if (!date.ok()) return date;
    // The date Enter or R stands for is shown, also when it is refused.
    WriteAt(context, kRow, kColumn, date.value().text);
    EndLine(context);
    if (!DateBefore(date.value().date_number,
                    context.session.session_date_number))
      return RefusedWith("Start of period: a date before today, " +
                         context.session.session_date);
    const Outcome<void> clear =
        ClearOfCloses(state, static_cast<int>(date.value().date_number));
    if (!clear.ok()) return RefusedWith(clear.reason());
    return date;
  };
  const FieldAnswer<DateEntry> answer = Ask(context, field);
  if (!answer.value) return false;
  state.period_start = static_cast<int>(answer.value->date_number);
  state.period_days =
      PeriodDays(context.session.session_date, answer.value->text);
  return true;
}

// A new work file: in a draft run the posting file count and every
// account as it stands, so that LGASSETS can put the ledger back. From
// here on the run holds its updates, the work file with them: it reaches
// the folder only with a landing that leaves part of the run in the books,
// and not at all when the run lands whole, removal and all.
void StartWorkFile(ProductionState& state) {
  Context& context = state.context;
  ChainRun run(context);
  YearEndFile& file = state.work_file;
  file = YearEndFile{};
  if (run.Mode() == AccountsMode::kDraft) {
    file.has_snapshot = true;
    file.posting_count = static_cast<std::int16_t>(state.ledger.LastRecord());
    for (int n = 1; n <= context.session.account_count; ++n) {
      const Account account = state.ledger.ReadAccount(n);
      file.accounts.push_back(AccountSnapshot{
          account.balance, account.first_posting, account.last_posting});
    }
  }
  run.Hold(state.ledger);
  run.KeepWorkFile(file);
  if (run.Final()) {
    const int today = static_cast<int>(context.session.session_date_number);
    run.RecordClose(state.closes, FinalClose{state.period_start, today, today});
  }
}

void AmendNow(ProductionState& state, const PercentageScreen& screen) {
  if (AmendPercentages(state.context, state.ledger, screen))
    ChainRun(state.context).LandAmendments(state.ledger);
}

void AmendDepreciationRates(ProductionState& state) {
  const int count = state.context.session.account_count;
  const AccountSpan rates = CategoryAccounts(state.ledger, count, "DD");
  if (rates.Empty()) return;
  PercentageScreen screen{"DEPRECIATION PERCENTAGES", 28, "LINE",
                          EveryNthAccount(rates.first, rates.last, 4), false};
  AmendNow(state, screen);
}

void AmendProfitShares(ProductionState& state) {
  const CategoryRange partners = state.ledger.FindCategory("JE");
  if (partners.first_account == partners.last_account) return;
  const int count = state.context.session.account_count;
  const AccountSpan shares = CategoryAccounts(state.ledger, count, "JE");
  if (shares.Empty()) return;
  PercentageScreen screen{"Profit Percentages", 31, "Line",
                          EveryNthAccount(shares.first, shares.last, 5), true};
  AmendNow(state, screen);
}

}  // namespace

void AccountsProduction(Context& context) {
  ProgramStart(context);
  const std::vector<std::string> options =
      LoadInstallationOptions(context, {2, 3, 33});
  context.session.option_2_copy = options[0];
  context.session.option_3_copy = options[1];
  ProductionState state(context);
  OpenLedger(state);
  TakeLedgerAlone(state);
  const std::string note = SettleUnfinishedRun(state);
  CheckRoom(state);
  ShowScreenHeader(context, kProductionTitle);
  if (options[2] != "N") ShowWarning(context);
  if (!note.empty())
    WriteAt(context, kNoteRow, CentreColumn(note, 80, 1), note);
  if (!AskToContinue(context)) BackToMenu(state);
  AskMode(context);
  if (!AskStartDate(state)) BackToMenu(state);
  if (ChainRun(context).Final())
    BackUpBeforeRun(context, kProductionTitle, "final accounts", LGMENU);
  StartWorkFile(state);
  EnterClosingValues(state);
  PostAdjustments(state);
  AmendDepreciationRates(state);
  PostDepreciation(state);
  AmendProfitShares(state);
  if (ChainRun(context).Final())
    PrintTrialBalance(context, state.ledger, TrialBalanceTotals::kAsPrinted);
  TransferTo(context, LGTRADE);
}

}  // namespace books
