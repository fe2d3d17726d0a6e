#include "postingrun/run_posting.h"

#include <algorithm>
#include <string>

#include "books/company_files.h"
#include "books/unprinted_report.h"
#include "library/field_input.h"
#include "library/file_locks.h"
#include "library/file_request.h"
#include "library/help_line.h"
#include "library/message_screen.h"
#include "library/program_start.h"
#include "library/screen_ops.h"
#include "postingrun/run_report.h"

namespace books {
namespace {

// Says why the run is not posted at all (with `hint` on the help line);
// a key goes back to the run.
bool RefuseRun(PostingProgram& p, const std::string& why,
               const std::string& advice, const std::string& hint) {
  Context& context = p.context;
  ClearToEndOfScreen(context, 22, 1);
  WriteAt(context, 22, 1, why.substr(0, 80));
  WriteAt(context, 23, 1,
          "Nothing has been posted. " + (advice.empty() ? "" : advice + "  ") +
              "Press any key");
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

}  // namespace

void OpenRunLedger(PostingProgram& p, const char* title) {
  Outcome<void> check = p.ledger.LoadCategories();
  if (check.ok()) check = p.ledger.OpenCheckedFiles();
  if (!check.ok()) RefuseToStart(p.context, title, check.reason(), LGMENU);
}

void TakeRunLedger(PostingProgram& p, const char* title) {
  for (int handle : p.ledger.HeldFiles()) {
    const Outcome<void> taken = TakeFile(p.context, handle, LockKind::kShared);
    if (!taken.ok()) RefuseToStart(p.context, title, taken.reason(), LGMENU);
  }
}

// The run is posted while the ledger is held for writing, so that another
// terminal's run goes in before or after it, never between: the control
// record is read again under the hold, since another program may have
// posted since this program read it.
bool PostRunWhole(PostingProgram& p, const std::string& note,
                  const RunNote& register_note, const AlsoInRun& also) {
  Context& context = p.context;
  const std::string report = RunReportText(p);
  for (;;) {
    try {
      std::string refused;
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
          const Outcome<void> joined = also ? also(update) : Outcome<void>{};
          if (joined.ok()) {
            p.last_run =
                PostRegisteredRun(context, update, p.ledger, LegsOfRun(p.run),
                                  register_note, runs.value())
                    .number;
            update.ReplaceText(note, report);
            update.Commit();
            return true;
          }
          refused = joined.reason();
        }
      }
      // Said with the hold let go, as the operator reads it; should the
      // ledger have changed meanwhile so that the run now fits, it is
      // tried again.
      if (!refused.empty())
        return RefuseRun(p, refused.substr(0, 80) + ".", "",
                         refused + "; nothing was posted");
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

}  // namespace books
