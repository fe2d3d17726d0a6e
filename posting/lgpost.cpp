#include "posting/lgpost.h"

#include <algorithm>
#include <string>

#include "books/company_files.h"
#include "books/company_update.h"
#include "books/unprinted_report.h"
#include "books/registered_run.h"
#include "library/field_help.h"
#include "library/field_input.h"
#include "library/file_locks.h"
#include "library/file_request.h"
#include "library/help_line.h"
#include "library/message_screen.h"
#include "library/program_start.h"
#include "library/runtime.h"
#include "library/screen_ops.h"
#include "library/yes_no_question.h"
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
  Outcome<void> check = p.ledger.LoadCategories();
  if (check.ok()) check = p.ledger.OpenCheckedFiles();
  if (!check.ok())
    RefuseToStart(context, kPostingTitle, check.reason(), LGMENU);
}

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
  const long room = kMaxPostingRecord - p.ledger.LastRecord();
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
      const Outcome<void> chain = p.ledger.CheckPosting(account);
      if (!chain.ok())
        return RefuseRun(
            p, "The nominal ledger is damaged: " + chain.reason() + ".",
            "Run acct check.",
            "An account of the run is damaged; nothing was "
            "posted");
    }
  }
  return true;
}

// Whether the run register can take the run's entry.
bool RegisterSound(PostingProgram& p) {
  const Outcome<RunRegister> runs = RegisterForRun(p.context);
  if (runs.ok()) return true;
  return RefuseRun(p, runs.reason().substr(0, 80) + ".", "Run acct check.",
                   runs.reason() + "; nothing was posted");
}

// Whether the run fits and every account can take its posting, on the
// ledger as it stands now; says nothing.
bool RunPostable(PostingProgram& p) {
  if (!p.ledger.HasRoomFor(PostingsInRun(p.run))) return false;
  for (int number = 1; number <= p.run.line_count; ++number) {
    const RunLine& line = p.run.lines[number];
    if (line.date == 0) continue;
    for (int account : {line.debit_account, line.credit_account})
      if (account != 0 && !p.ledger.CheckPosting(account).ok()) return false;
  }
  return true;
}

// Posts the run whole while holding the ledger for writing, so that
// another terminal's run goes in before or after it, never between: the
// control record is read again under the hold, since another program may
// have posted since this program read it. The run's report goes into the
// same update as a note beside the ledger (books/unprinted_report.h), so
// that a program stopped before the report prints leaves it for the next
// start to keep and tell of. False when the run is not posted (it does not
// fit, an account of it is damaged, or the operator gives up waiting for
// the ledger); the operator is told why after the hold is let go.
bool PostWhole(PostingProgram& p, const std::string& note) {
  Context& context = p.context;
  const std::string report = RunReportText(p);
  for (;;) {
    try {
      {
        CompanyUpdate update(context, kPostingRunLabel, {LedgerPart(p.ledger)});
        update.Hold();
        // The check of the run and its postings read every account of it
        // again, and no other program can change the file meanwhile.
        update.ReadAhead(p.ledger.AccountHandle());
        p.ledger.RefreshControl();
        // The run's entry in the run register goes in the same update.
        const Outcome<RunRegister> runs = RegisterForRun(context);
        if (RunPostable(p) && runs.ok()) {
          p.last_run =
              PostRegisteredRun(context, update, p.ledger, LegsOfRun(p.run),
                                RunNote{}, runs.value())
                  .number;
          update.ReplaceText(note, report);
          update.Commit();
          return true;
        }
      }
      // Said with the hold let go, as the operator reads it; should the
      // ledger have changed meanwhile so that the run now fits, it is
      // tried again.
      if (!RunFits(p) || !RunAccountsSound(p) || !RegisterSound(p))
        return false;
    } catch (const FileInUse& in_use) {
      std::string said = in_use.message;
      std::replace(said.begin(), said.end(), '\n', ' ');
      ClearToEndOfScreen(context, 21, 1);
      WriteAt(context, 21, 1, said.substr(0, 79));
      if (said.size() > 79) WriteAt(context, 22, 1, said.substr(79, 79));
      WriteAt(context, 23, 1,
              "Nothing has been posted. Press any key to try again, "
              "E to give up the run");
      RingBell(context);
      if (WaitForKey(context) == 'E') return false;
    }
  }
}

// Takes the files for use beside other posting terminals; a program that
// has them alone (the month end, accounts production) keeps this one out.
void TakeLedgerForUse(Context& context, const NominalLedger& ledger) {
  for (int handle : ledger.HeldFiles()) {
    const std::string refused = TakeFile(context, handle, LockKind::kShared);
    if (!refused.empty())
      RefuseToStart(context, kPostingTitle, refused, LGMENU);
  }
}

void ClearLineTable(PostingRun& run) {
  for (int number = 1; number <= run.line_count; ++number)
    run.lines[number] = RunLine{};
}

// The run is in the books but its report did not print. The operator is
// told so, lest the run be posted a second time, and the report is kept
// in a file, as it would have printed, to be printed from there: the note
// of the run when it is still there, else the report made again.
void ReportNotPrinted(PostingProgram& p, const PrinterFault& fault,
                      const std::string& note) {
  Context& context = p.context;
  context.platform.log.Add("printer fault");
  std::string where;
  try {
    std::string path;
    if (context.platform.disk.Probe(note).kind == FileKind::kRegular) {
      path = KeepPendingReport(context, note);
    } else {
      path = UnprintedReportPath(context);
      context.platform.disk.ReplaceWhole(path, RunReportText(p));
    }
    where = "The report is kept in " + path + ".";
  } catch (const FileFault& kept_fault) {
    where = "It could not be kept either: " + kept_fault.message + ".";
  }
  ShowRefusal(context, kPostingTitle, RunNotPrintedWords(fault.message, where));
  FileRequest(context, "UF", 1);
  FileRequest(context, "UF", 2);
}

}  // namespace

void RunPostingProgram(Context& context) {
  ProgramStart(context);
  PostingProgram p(context);
  ShowScreenHeader(context, kPostingTitle);
  StartLedger(p);
  for (;;) {
    ShowScreenHeader(context, kPostingTitle);
    TakeLedgerForUse(context, p.ledger);
    ClearLineTable(p.run);
    if (!ContinuePosting(context))
      ReturnToMenu(context, LGMENU, p.ledger.HeldFiles());
    StartRun(p);
    EnterRun(p);
    if (!BalanceRun(p)) continue;
    const std::string note = PendingReportPath(context);
    if (!PostWhole(p, note)) continue;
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
