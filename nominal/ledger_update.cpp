/*
 * Gathers changes to the ledger into one journalled update, and holds the account file for writing
 * where no other program may come in between. A LedgerUpdate opens the update when it is built,
 * hands text replacements and removals to the file table, and ends either in Commit or in its
 * destructor, which abandons what was not committed. The account file's number serves as the
 * handle for every hold.
 */
#include "nominal/ledger_update.h"

#include "library/file_locks.h"
#include "library/held_print.h"
#include "library/left_update.h"
#include "nominal/ledger_files.h"
#include "storage/journal.h"

namespace books {

LedgerUpdate::LedgerUpdate(Context& context, const NominalLedger& ledger,
                           const std::string& label)
    : context_(context), account_handle_(ledger.AccountHandle()) {
  context_.platform.files.BeginUpdate(ledger.JournalPath(), label);
}

LedgerUpdate::~LedgerUpdate() {
  if (open_) context_.platform.files.AbandonUpdate();
}

void LedgerUpdate::ReplaceText(const std::string& path,
                               const std::string& content) {
  context_.platform.files.UpdateText(path, content);
}

void LedgerUpdate::Remove(const std::string& path) {
  context_.platform.files.UpdateRemoval(path);
}

void LedgerUpdate::Commit() {
  // Cleared before the commit is tried, so that when CommitHeld throws, the destructor does not
  // abandon the update as well.
  open_ = false;
  CommitHeld(context_, account_handle_);
}

void HoldLedgerUpdates(Context& context, const NominalLedger& ledger,
                       const std::string& label) {
  context.platform.files.HoldUpdates(ledger.JournalPath(), label,
                                     ledger.AccountHandle());
  HoldRunPrint(context);
}

WritingHold::WritingHold(Context& context, const NominalLedger& ledger)
    : context_(context), handle_(ledger.AccountHandle()) {
  const Outcome<void> hold = HoldForWriting(context_, handle_);
  // Throwing here leaves the object unbuilt: its destructor does not run, so EndWriting is not
  // called for a hold that was refused.
  if (!hold.ok()) throw FileInUse{hold.reason()};
}

WritingHold::~WritingHold() { EndWriting(context_, handle_); }

std::string FinishRunLeftMeanwhile(Context& context, NominalLedger& ledger) {
  const Outcome<std::vector<Recovery>> finished =
      FinishUpdatesLeftFor(context, ledger.AccountFilePath());
  if (!finished.ok()) return finished.reason();
  if (finished.value().empty()) return "";
  for (const Recovery& recovery : finished.value())
    TellRecovered(context, recovery.label);
  return LedgerRefusal(context.platform.disk, context.session);
}

}  // namespace books
