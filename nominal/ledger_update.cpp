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
  const std::string refused = HoldForWriting(context_, handle_);
  if (!refused.empty()) throw FileInUse{refused};
}

WritingHold::~WritingHold() { EndWriting(context_, handle_); }

std::string RecoverLeftUpdate(Context& context, NominalLedger& ledger,
                              std::string& recovered) {
  recovered.clear();
  const int account_handle = ledger.FileNumbers().account;
  const std::string journal = ledger.JournalPath();
  if (!JournalLeft(journal)) return "";
  if (!context.platform.disk.IsRegularFile(ledger.AccountFilePath()))
    return "The journal of an unfinished update\n" + journal +
           "\nbelongs to a nominal account file that is missing:\n" +
           ledger.AccountFilePath() + "\nNothing has been changed.";
  // Opened already by a start that holds it while it judges the files:
  // opening it again would give that hold up.
  if (!context.platform.files.IsOpen(account_handle)) ledger.OpenAccountFile();
  return RecoverLeftUpdate(context, account_handle, journal, recovered);
}

std::string FinishRunLeftMeanwhile(Context& context, NominalLedger& ledger) {
  std::string recovered;
  const std::string left = RecoverLeftUpdate(context, ledger, recovered);
  if (!left.empty() || recovered.empty()) return left;
  TellRecovered(context, recovered);
  return LedgerRefusal(context.platform.disk, context.session);
}

}  // namespace books
