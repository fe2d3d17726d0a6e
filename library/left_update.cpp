#include "library/left_update.h"

#include "library/field_input.h"
#include "library/file_locks.h"
#include "library/report.h"
#include "library/screen_ops.h"
#include "platform/journal.h"

namespace books {
namespace {

void TellRecovered(Context& context, const std::string& label) {
  context.platform.log.Add("recovered " + label);
  ClearScreen(context);
  std::string line =
      "Recovered " + label + ": cut short, now in the files whole.";
  if (line.size() > 78) line.resize(78);
  WriteAt(context, 12, CentreColumn(line, 80, 1), line);
  const std::string prompt = "Press any key to continue";
  WriteAt(context, 14, CentreColumn(prompt, 80, 1), prompt);
  WaitForKey(context);
}

}  // namespace

void CommitHeld(Context& context, int file_number) {
  const std::string refused = HoldForWriting(context, file_number);
  if (!refused.empty()) {
    context.platform.files.AbandonUpdate();
    throw FileInUse{refused};
  }
  // What was printed reaches the printer file before the books change, as
  // at every record write.
  DeliverPrinted(context);
  try {
    context.platform.files.CommitUpdate();
  } catch (...) {
    EndWriting(context, file_number);
    throw;
  }
  EndWriting(context, file_number);
}

std::string FinishLeftUpdate(Context& context, int file_number,
                             const std::string& journal_path) {
  if (!JournalLeft(journal_path)) return "";
  const std::string refused = HoldForWriting(context, file_number);
  if (!refused.empty()) return refused;
  Recovery recovery;
  try {
    recovery = context.platform.files.FinishUnfinishedUpdate(journal_path);
  } catch (...) {
    EndWriting(context, file_number);
    throw;
  }
  EndWriting(context, file_number);
  if (recovery.outcome == Recovery::Outcome::kDamaged)
    return "The journal of an unfinished update\n" + journal_path +
           "\nis damaged (" + recovery.problem +
           ")\nand cannot be finished. Nothing has been changed.";
  if (recovery.outcome == Recovery::Outcome::kFinished)
    TellRecovered(context, recovery.label);
  return "";
}

}  // namespace books
