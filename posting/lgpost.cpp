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

// Whether the posting file can take the whole run; if not, says so and
// the run is not posted at all.
bool RunFits(PostingProgram& p) {
  const long needed = PostingsInRun(p.run);
  if (p.ledger.HasRoomFor(needed)) return true;
  Context& context = p.context;
  const long room = kMaxPostingRecord - p.ledger.control.last_record;
  ClearToEndOfScreen(context, 22, 1);
  WriteAt(context, 22, 1,
          "The posting file has room for " + Counted(room, "posting") +
              "; this run needs " + std::to_string(needed) + ".");
  WriteAt(context, 23, 1,
          "Nothing has been posted. Run the month end first.  Press any key");
  RefuseAnswer(context,
               "The run is too long for the posting file's room; "
               "nothing was posted");
  WaitForKey(context);
  return false;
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
    if (!RunFits(p)) continue;
    PrintAndPostRun(p);
    TakeNarrative(p);
  }
}

}  // namespace books
