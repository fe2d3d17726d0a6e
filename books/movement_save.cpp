#include "books/movement_save.h"

#include <optional>
#include <set>

#include "books/company_files.h"
#include "books/company_update.h"
#include "library/file_locks.h"
#include "library/file_request.h"
#include "nominal/month_end_record.h"
#include "stock/movement_postings.h"
#include "stock/movement_report.h"

namespace books {

namespace {

RefusalReason NothingSaved(const std::string& why) {
  return RefusedWith(why + "\nNothing has been saved.");
}

// Whether the ledger can take the run's postings as it stands now.
Outcome<void> CheckLedgerRoom(NominalLedger& ledger,
                              const std::vector<StockPosting>& postings) {
  if (!ledger.HasRoomFor(static_cast<long>(postings.size())))
    return RefusedWith("The nominal posting file has no room for the run's " +
                       std::to_string(postings.size()) +
                       " postings: run the month end first.");
  std::set<int> accounts;
  for (const StockPosting& posting : postings) accounts.insert(posting.account);
  for (int account : accounts)
    if (const Outcome<void> chain = ledger.CheckPosting(account); !chain.ok())
      return RefusedWith("The nominal ledger is damaged: " + chain.reason() +
                         ". Run acct check.");
  return {};
}

// Opens the movement file under kMovementFile, making it when it is not
// there yet.
void OpenMovementFile(Context& context) {
  FileRequest(context, "O", kMovementFile, MovementPath(context),
              kMovementRecordLength);
}

bool MovementFileThere(Context& context) {
  return context.platform.disk.Exists(MovementPath(context));
}

// The movement file opened and joined to the update under way, whose
// files are held: a save that began on a company without one finds the
// one a run saved meanwhile made, or makes it.
void JoinMovementFile(Context& context, CompanyUpdate& update) {
  OpenMovementFile(context);
  update.Join(MovementFilePart());
}

// What a trial worked out, printed once the files are let go.
struct TriedRun {
  SavedRun saved;
  std::vector<StockPosting> postings;
};

Outcome<SavedRun, RunRefusal> SaveHeld(
    Context& context, const MovementBooks& books,
    const std::vector<MovementLine>& lines, NominalLedger* ledger,
    CompanyUpdate& update, std::optional<TriedRun>& tried, bool trial) {
  update.Hold();
  // Another terminal's first run may have made the movement file since
  // this save began: the run is worked out on it.
  if (!context.platform.files.IsOpen(kMovementFile) &&
      MovementFileThere(context))
    JoinMovementFile(context, update);
  // A month end may have closed a month since the run was begun.
  const Outcome<float> month_end =
      ReadLastMonthEnd(context.platform.disk, context.session);
  if (!month_end.ok()) return NothingSaved(month_end.reason());
  if (month_end.value() != books.closed_until) {
    MovementBooks now = books;
    now.closed_until = month_end.value();
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (const Outcome<void> date = CheckLineDate(now, lines[i]); !date.ok())
        return LineRefused(i + 1, MovementColumn::kDate, date.reason());
  }
  Outcome<PlannedRun, RunRefusal> planned =
      PlanMovementRun(context, books, lines);
  if (!planned.ok()) return planned.refusal();
  std::vector<StockPosting> postings;
  if (ledger != nullptr) {
    // Another terminal may have posted since this program started.
    ledger->RefreshControl();
    postings = RunPostings(planned.value().saved, books.settings.accounts);
    if (const Outcome<void> room = CheckLedgerRoom(*ledger, postings);
        !room.ok())
      return NothingSaved(room.reason());
  }
  if (trial) {
    tried = TriedRun{planned.value().saved, postings};
    return planned.value().saved;
  }
  // The company's first run makes the movement file only now, under
  // STOCK's hold, when nothing can refuse the run any more: a refused run
  // leaves the folder as it was.
  if (!context.platform.files.IsOpen(kMovementFile))
    JoinMovementFile(context, update);
  WriteMovementRun(context, books, planned.value());
  for (const StockPosting& posting : postings)
    ledger->PostToAccount(posting.account, posting.date, posting.reference,
                          posting.amount);
  PrintMovementReport(context, books, planned.value().saved, postings);
  update.Commit();
  return planned.value().saved;
}

}  // namespace

Outcome<void, RunRefusal> OpenMovementLedger(Context& context,
                                             const StockSettings& settings) {
  if (!settings.joined_to_ledger) return {};
  if (const Outcome<void> accounts =
          CheckLedgerAccounts(settings.accounts, context.session.account_count);
      !accounts.ok())
    return RefusedWith(accounts.reason() + "\nNothing has been changed.");
  NominalLedger ledger(context, kMovementLedgerFiles);
  if (const Outcome<void> opened = ledger.OpenCheckedFiles(); !opened.ok())
    return RefusedWith(opened.reason());
  for (int handle : ledger.HeldFiles())
    if (const Outcome<void> taken =
            TakeFile(context, handle, LockKind::kShared);
        !taken.ok())
      return BusyRefused(taken.reason());
  return {};
}

Outcome<SavedRun, RunRefusal> SaveMovementRun(
    Context& context, const MovementBooks& books,
    const std::vector<MovementLine>& lines, MovementRunMode mode) {
  const bool trial = mode == MovementRunMode::kTrial;
  // A company without a movement file is given one only by a run that is
  // saved (SaveHeld).
  if (!context.platform.files.IsOpen(kMovementFile) &&
      MovementFileThere(context))
    OpenMovementFile(context);
  std::optional<NominalLedger> ledger;
  std::vector<CompanyFile> parts = {StockFilePart(context)};
  if (context.platform.files.IsOpen(kMovementFile))
    parts.push_back(MovementFilePart());
  if (books.settings.joined_to_ledger) {
    if (!context.platform.files.IsOpen(kMovementLedgerFiles.account))
      if (const Outcome<void, RunRefusal> opened =
              OpenMovementLedger(context, books.settings);
          !opened.ok()) {
        RunRefusal refusal = opened.refusal();
        refusal.reason += "\nNothing has been saved.";
        return refusal;
      }
    ledger.emplace(context, kMovementLedgerFiles);
    parts.push_back(LedgerPart(*ledger));
  }
  std::optional<TriedRun> tried;
  try {
    CompanyUpdate update(context, kMovementRunLabel, parts);
    Outcome<SavedRun, RunRefusal> saved =
        SaveHeld(context, books, lines, ledger ? &*ledger : nullptr, update,
                 tried, trial);
    if (!trial || !saved.ok()) return saved;
  } catch (const FileInUse& in_use) {
    return BusyRefused(in_use.message + "\nNothing has been saved.");
  }
  // A trial prints with the files let go, as a printer command may wait.
  PrintMovementReport(context, books, tried->saved, tried->postings);
  return tried->saved;
}

}  // namespace books
