#include "posting/lgpost.h"

#include "library/field_help.h"
#include "library/field_input.h"
#include "library/file_request.h"
#include "library/help_line.h"
#include "library/message_screen.h"
#include "library/program_start.h"
#include "library/runtime.h"
#include "library/screen_ops.h"
#include "posting/balance_check.h"
#include "posting/line_entry.h"
#include "posting/run_report.h"
#include "posting/run_screen.h"

namespace books {
namespace {

// Loads the categories and opens both files; a file the program cannot
// work on refuses the start before anything is written.
void StartLedger(PostingProgram& p) {
  Context& context = p.context;
  LoadResult check = p.ledger.LoadCategories(1);
  if (check.ok) check = p.ledger.OpenCheckedFiles(1, 2);
  if (!check.ok)
    RefuseToStart(context, kPostingTitle, check.message, kPostingMenu);
}

// "Continue posting run ? (Y/N) ": false for "N" or "E".
bool ContinuePosting(Context& context) {
  for (;;) {
    WriteAt(context, 7, 26, "Continue posting run ? (Y/N) ");
    FieldHelp help;
    help.title = "Continue posting run ? (Y/N)";
    help.takes = {"One key, a capital letter: Y or N."};
    help.enter = "counts as Y";
    help.keys = {{"Y", "starts a posting run"},
                 {"N or E", "returns to the nominal ledger menu"}};
    SetFieldHelp(context, help);
    const int key = WaitForKey(context);
    if (key >= 32 && key < 127)
      WriteText(context, std::string(1, static_cast<char>(key)));
    if (key == context.values.enter_key || key == 'Y') return true;
    if (key == 'N' || key == 'E') return false;
    RefuseAnswer(context, "Press Y (or Enter) to post a run, N or E to end");
  }
}

void StartRun(PostingProgram& p) {
  Context& context = p.context;
  SetColours(context, Scheme::kTitle);
  WriteAt(context, 5, 1,
          "Line     Date       Acc.    Ref.        "
          "Debit        Acc.    Ref.        Credit");
  SetColours(context, Scheme::kNormal);
  p.run.line_count = 0;
  p.run.debit_total = 0;
  p.run.credit_total = 0;
  p.run.current_page = 0;
}

void EnterRun(PostingProgram& p) {
  for (;;) {
    ++p.run.line_count;
    const std::string answer = EnterLine(p, p.run.line_count);
    ClearToEndOfLine(p.context, 23, 1);
    ShowTotals(p);
    if (answer == "E" || answer == "C") return;
    if (p.run.line_count >= kMaxRunLines) return;
  }
}

// Says why the run is not posted at all (with `hint` on the help line);
// a key goes back to the run.
bool RefuseRun(PostingProgram& p, const std::string& why,
               const std::string& advice, const std::string& hint) {
  Context& context = p.context;
  ClearToEndOfScreen(context, 22, 1);
  WriteAt(context, 22, 1, why.substr(0, 80));
  WriteAt(context, 23, 1,
          "Nothing has been posted. " + advice + "  Press any key");
  RefuseAnswer(context, hint);
  WaitForKey(context);
  return false;
}

// Whether the posting file can take the whole run.
bool RunFits(PostingProgram& p) {
  const long needed = PostingsInRun(p.run);
  if (p.ledger.HasRoomFor(needed)) return true;
  const long room = kMaxPostingRecord - p.ledger.control.last_record;
  return RefuseRun(p,
                   "The posting file has room for " + Counted(room, "posting") +
                       "; this run needs " + std::to_string(needed) + ".",
                   "Run the month end first.",
                   "The run is too long for the posting file's room; "
                   "nothing was posted");
}

// Whether every account of the run can take its posting, so that no run
// stops between the two sides of a line.
bool RunAccountsSound(PostingProgram& p) {
  for (int number = 1; number <= p.run.line_count; ++number) {
    const RunLine& line = p.run.lines[number];
    if (line.date == 0) continue;
    for (int account : {line.debit_account, line.credit_account}) {
      if (account == 0) continue;
      const std::string problem = p.ledger.PostingProblem(account);
      if (!problem.empty())
        return RefuseRun(p, "The nominal ledger is damaged: " + problem + ".",
                         "Run acct check.",
                         "An account of the run is damaged; nothing was "
                         "posted");
    }
  }
  return true;
}

void ClearLineTable(PostingRun& run) {
  for (int number = 1; number <= run.line_count; ++number)
    run.lines[number] = RunLine{};
}

}  // namespace

void RunPostingProgram(Context& context) {
  ProgramStart(context);
  PostingProgram p(context);
  ShowScreenHeader(context, kPostingTitle);
  StartLedger(p);
  for (;;) {
    ShowScreenHeader(context, kPostingTitle);
    FileRequest(context, "LF", 1);
    FileRequest(context, "LF", 2);
    ClearLineTable(p.run);
    if (!ContinuePosting(context)) ReturnToMenu(context, kPostingMenu, {1, 2});
    StartRun(p);
    EnterRun(p);
    if (!BalanceRun(p)) continue;
    if (!RunFits(p) || !RunAccountsSound(p)) continue;
    PrintAndPostRun(p);
    TakeNarrative(p);
  }
}

}  // namespace books
