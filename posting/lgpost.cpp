/*
 * Runs nominal posting as an endless cycle over one PostingProgram: take the ledger, ask whether
 * to go on, enter lines, balance, post, print. The line count and totals in its run are shared by
 * entry and balancing, so they are reset between runs. Posting comes before printing, so a printer
 * fault is reported against a run already posted.
 */
#include "posting/lgpost.h"

#include <string>

#include "books/registered_run.h"
#include "books/unprinted_report.h"
#include "library/program_start.h"
#include "library/runtime.h"
#include "library/screen_ops.h"
#include "library/yes_no_question.h"
#include "postingrun/balance_check.h"
#include "postingrun/line_entry.h"
#include "postingrun/run_posting.h"
#include "postingrun/run_report.h"
#include "postingrun/run_screen.h"

namespace books {
namespace {

// "Continue posting run ? (Y/N) ": false for "N" or "E".
bool ContinuePosting(Context& context) {
  YesNoQuestion question;
  question.row = 7;
  question.column = 26;
  question.question = "Continue posting run ? (Y/N) ";
  question.no_keys = "NE";
  question.help.title = "Continue posting run ? (Y/N)";
  question.help.takes = {"One key, a capital letter: Y or N."};
  question.help.enter = "counts as Y";
  question.help.keys = {{"Y", "starts a posting run"},
                        {"N or E", "returns to the nominal ledger menu"}};
  question.refusal = "Press Y (or Enter) to post a run, N or E to end";
  return AskYesNo(context, question);
}

// The totals start at zero because entry and amendment only add differences to them and never sum
// the lines afresh.
void StartRun(PostingProgram& p) {
  ShowRunHeadings(p.context);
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

void ClearLineTable(PostingRun& run) {
  for (int number = 1; number <= run.line_count; ++number)
    run.lines[number] = RunLine{};
}

}  // namespace

void RunPostingProgram(Context& context) {
  ProgramStart(context);
  PostingProgram p(context);
  ShowScreenHeader(context, kPostingTitle);
  OpenRunLedger(p, kPostingTitle);
  for (;;) {
    ShowScreenHeader(context, kPostingTitle);
    TakeRunLedger(p, kPostingTitle);
    // Must precede StartRun, which zeroes the line count that bounds the clearing.
    ClearLineTable(p.run);
    if (!ContinuePosting(context))
      ReturnToMenu(context, LGMENU, p.ledger.HeldFiles());
    StartRun(p);
    EnterRun(p);
    if (!BalanceRun(p)) continue;
    const std::string note = PendingReportPath(context);
    if (!PostRunWhole(p, note)) continue;
    try {
      PrintRunReport(p);
      DropPendingReport(context, note);
      SetRunNarrative(context, p.ledger, p.last_run, TakeNarrative(p));
    } catch (const PrinterFault& fault) {
      ReportNotPrinted(p, fault, note);
    }
  }
}

}  // namespace books
