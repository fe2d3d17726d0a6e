#include "assets/assets_program.h"

#include "assets/completion.h"
#include "assets/schedule_of_assets.h"
#include "books/company_files.h"
#include "books/company_update.h"
#include "library/message_screen.h"
#include "library/program_start.h"
#include "library/runtime.h"
#include "library/screen_ops.h"
#include "nominal/trial_balance.h"
#include "yearend/chain_run.h"
#include "yearend/chain_start.h"
#include "yearend/draft_restore.h"
#include "yearend/statement_layout.h"

namespace books {

namespace {

constexpr const char* kScreenTitle = "PRINT SCHEDULE OF ASSETS";

// Reads and checks the work file; refuses to go on, with the ledger as it
// is, when it cannot finish the run.
void LoadWorkFile(AssetsState& state, bool draft) {
  Context& context = state.context;
  const Outcome<YearEndFile> read = ChainRun(context).WorkFile();
  const std::string problem =
      WorkFileProblem(read, WorkFileNeeds{draft, context.session.account_count,
                                          state.ledger.LastRecord()});
  if (problem.empty()) {
    state.work_file = read.value();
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

// The schedule's roll-ins are undone again by the restore, in the same
// update; the schedule is printed once that update has landed.
void FinishDraftRun(AssetsState& state) {
  Context& context = state.context;
  CompanyUpdate update(context, "draft restore", {LedgerPart(state.ledger)});
  PrintScheduleOfAssets(state);
  // The work file was checked at start, so this cannot be refused.
  const std::string problem =
      RestoreDraftRun(context, state.ledger, state.work_file);
  if (!problem.empty())
    throw FileFault{"the year-end work file " +
                    YearEndFilePath(context.session) +
                    " cannot be used: " + problem};
  update.Remove(YearEndFilePath(context.session));
  update.Commit();
}

// The roll-ins are made and the schedule printed; then, as at a month end,
// the ledger sheets are printed from the books as they stand before the
// close cuts the chains, so that no posting is cut without its sheet. The
// close goes with the removal of the work file.
void CloseTheYear(AssetsState& state) {
  Context& context = state.context;
  {
    CompanyUpdate update(context, "schedule of assets roll-in",
                         {LedgerPart(state.ledger)});
    PrintScheduleOfAssets(state);
    update.Commit();
  }
  // The sheets are in the printer's hands before the close lands, as at a
  // month end.
  CompanyUpdate update(context, "final year close", {LedgerPart(state.ledger)},
                       PrintPolicy::kInPieces);
  CloseYear(state);
  update.Remove(YearEndFilePath(context.session));
  update.Commit();
  PrintTrialBalance(context, state.ledger, TrialBalanceTotals::kAsHeld);
}

}  // namespace

void ScheduleOfAssets(Context& context) {
  ProgramStart(context);
  context.values.show_free_memory =
      LoadInstallationOptions(context, {23})[0] == "Y";
  context.values.sign_suffixes = kAssetSuffixes;
  AssetsState state(context);
  ChainRun run(context);
  const bool draft = run.Mode() == AccountsMode::kDraft;
  StartProgram(state, draft);
  if (draft)
    FinishDraftRun(state);
  else
    CloseTheYear(state);
  // The run reaches the files here, whole, and then its reports the
  // printer, the schedule and what follows it last.
  run.Land();
  ShowScreenHeader(context, "ACCOUNTS PRODUCTION");
  WriteAt(context, 8, 15, "The Accounts Production process is now complete.");
  ReturnToMenu(context, LGMENU, state.ledger.HeldFiles());
}

}  // namespace books
