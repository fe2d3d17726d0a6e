#include "nominal/ledger_update.h"

#include "library/field_input.h"
#include "library/file_locks.h"
#include "library/screen_ops.h"
#include "platform/text_file.h"
#include "platform/journal.h"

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
  const std::string refused = HoldForWriting(context_, account_handle_);
  if (!refused.empty()) throw FileInUse{refused};
  open_ = false;
  try {
    context_.platform.files.CommitUpdate();
  } catch (...) {
    EndWriting(context_, account_handle_);
    throw;
  }
  EndWriting(context_, account_handle_);
}

WritingHold::WritingHold(Context& context, const NominalLedger& ledger)
    : context_(context), handle_(ledger.AccountHandle()) {
  const std::string refused = HoldForWriting(context_, handle_);
  if (!refused.empty()) throw FileInUse{refused};
}

WritingHold::~WritingHold() { EndWriting(context_, handle_); }

namespace {

void TellRecovered(Context& context, const std::string& label) {
  context.platform.log.Add("recovered " + label);
  ClearScreen(context);
  std::string line = "Recovered " + label + ": cut short, now posted whole.";
  if (line.size() > 78) line.resize(78);
  WriteAt(context, 12, CentreColumn(line, 80, 1), line);
  const std::string prompt = "Press any key to continue";
  WriteAt(context, 14, CentreColumn(prompt, 80, 1), prompt);
  WaitForKey(context);
}

}  // namespace

std::string FinishLeftUpdate(Context& context, NominalLedger& ledger,
                             int account_handle) {
  const std::string journal = ledger.JournalPath();
  if (!JournalLeft(journal)) return "";
  if (!FileExists(ledger.AccountFilePath()))
    return "The journal of an unfinished update\n" + journal +
           "\nbelongs to a nominal account file that is missing:\n" +
           ledger.AccountFilePath() + "\nNothing has been changed.";
  ledger.OpenAccountFile(account_handle);
  const int handle = account_handle;
  const std::string refused = HoldForWriting(context, handle);
  if (!refused.empty()) return refused;
  Recovery recovery;
  try {
    recovery =
        context.platform.files.FinishUnfinishedUpdate(ledger.JournalPath());
  } catch (...) {
    EndWriting(context, handle);
    throw;
  }
  EndWriting(context, handle);
  if (recovery.outcome == Recovery::Outcome::kDamaged)
    return "The journal of an unfinished update\n" + ledger.JournalPath() +
           "\nis damaged (" + recovery.problem +
           ")\nand cannot be finished. Nothing has been changed.";
  if (recovery.outcome == Recovery::Outcome::kFinished)
    TellRecovered(context, recovery.label);
  return "";
}

}  // namespace books
