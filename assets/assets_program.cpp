#include "assets/assets_program.h"

#include "assets/completion.h"
#include "assets/schedule_of_assets.h"
#include "library/message_screen.h"
#include "library/program_start.h"
#include "library/runtime.h"
#include "library/screen_ops.h"
#include "nominal/ledger_update.h"
#include "nominal/trial_balance.h"
#include "platform/file_table.h"
#include "yearend/statement_layout.h"

namespace books {

namespace {

constexpr const char* kScreenTitle = "PRINT SCHEDULE OF ASSETS";

// Reads and checks the work file; refuses to go on, with the ledger as it
// is, when it cannot finish the run.
void LoadWorkFile(AssetsState& state, bool draft) {
  Context& context = state.context;
  const YearEndRead read =
      ReadYearEndFile(context.platform.disk, context.session);
  const std::string problem =
      WorkFileProblem(read, WorkFileNeeds{draft, context.session.account_count,
                                          state.ledger.control.last_record});
  if (problem.empty()) {
    state.work_file = read.file;
    return;
  }
  RefuseToStart(context, kScreenTitle,
                "The year-end work file\n" + YearEndFilePath(context.session) +
                    "\ncannot be used: " + problem +
                    ".\nNothing has been changed: the postings of " +
                    "this accounts production run\nare still in the ledger " +
                    "and the year has not been " +
                    (draft ? "restored." : "closed."),
                LGMENU);
}

void StartProgram(AssetsState& state, bool draft) {
  Context& context = state.context;
  ShowScreenHeader(context, kScreenTitle);
  AT(context, 7, 1);
  AttachChainLedger(context, state.ledger, kScreenTitle);
  LoadWorkFile(state, draft);
  StartReport(state.report,
              StatementHeadings(context, 4, "SCHEDULE OF ASSETS"));
}

}  // namespace

void ScheduleOfAssets(Context& context) {
  ProgramStart(context);
  context.values.show_free_memory =
      LoadInstallationOptions(context, {23})[0] == "Y";
  context.values.sign_suffixes = kAssetSuffixes;
  AssetsState state(context);
  const bool draft = context.session.accounts_mode != "FINAL";
  StartProgram(state, draft);
  // The roll-ins, the restore or the closing of the year, and the removal
  // of the work file reach the files together.
  LedgerUpdate update(context, state.ledger,
                      draft ? "draft restore" : "final year close");
  PrintScheduleOfAssets(state);
  if (draft) {
    // The work file was checked at start, so this cannot be refused.
    const std::string problem =
        RestoreDraftRun(context, state.ledger, state.work_file);
    if (!problem.empty())
      throw FileFault{"the year-end work file " +
                      YearEndFilePath(context.session) +
                      " cannot be used: " + problem};
  } else {
    CloseYear(state);
  }
  update.Remove(YearEndFilePath(context.session));
  update.Commit();
  if (!draft)
    PrintTrialBalance(context, state.ledger, TrialBalanceTotals::kAsHeld);
  ShowScreenHeader(context, "ACCOUNTS PRODUCTION");
  WriteAt(context, 8, 15, "The Accounts Production process is now complete.");
  ReturnToMenu(context, LGMENU, {4, 2});
}

}  // namespace books
