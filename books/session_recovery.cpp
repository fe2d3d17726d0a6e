#include "books/session_recovery.h"

#include <algorithm>

#include "books/company_files.h"
#include "books/unprinted_report.h"
#include "library/file_locks.h"
#include "library/left_update.h"
#include "storage/journal.h"

namespace books {
namespace {

// Numbers no program opens its files under: the start holds the files
// before any program has opened anything.
constexpr int kFirstStartFile = 900;

// The leading files that are there, opened and held for writing in the
// lock order for the life of the object; `all` is false when one could not
// be had (none is held then).
class StartHolds {
 public:
  StartHolds(Context& context, const std::vector<JournalPlace>& places)
      : context_(context) {
    FileTable& files = context_.platform.files;
    int number = kFirstStartFile;
    for (const JournalPlace& place : places) {
      ++number;
      if (!context_.platform.disk.IsRegularFile(place.file_path)) continue;
      files.Open(number, place.file_path, place.record_length);
      opened_.push_back(number);
      if (!HoldForWriting(context_, number).empty()) {
        all = false;
        return;
      }
      held_.push_back(number);
    }
  }
  ~StartHolds() {
    for (auto it = held_.rbegin(); it != held_.rend(); ++it)
      EndWriting(context_, *it);
    for (int number : opened_) context_.platform.files.Close(number);
  }
  StartHolds(const StartHolds&) = delete;
  StartHolds& operator=(const StartHolds&) = delete;

  bool all = true;

 private:
  Context& context_;
  std::vector<int> opened_;
  std::vector<int> held_;
};

}  // namespace

namespace {

// The labels of the updates finished.
std::vector<std::string> FinishJournals(Context& context) {
  const std::vector<JournalPlace> places = JournalPlaces(context.session);
  if (std::none_of(places.begin(), places.end(), [](const JournalPlace& p) {
        return JournalLeft(p.journal_path);
      }))
    return {};
  std::vector<std::string> recovered;
  StartHolds holds(context, places);
  if (!holds.all) return {};
  for (const JournalPlace& place : places) {
    if (!context.platform.disk.IsRegularFile(place.file_path)) continue;
    const Recovery recovery =
        context.platform.files.FinishUnfinishedUpdate(place.journal_path);
    if (recovery.outcome != Recovery::Outcome::kFinished) continue;
    context.platform.log.Add("recovered " + recovery.label);
    recovered.push_back(recovery.label);
  }
  return recovered;
}

}  // namespace

void FinishLeftUpdates(Context& context) {
  std::vector<std::string> recovered = FinishJournals(context);
  // Looked for once the journals are finished: a posting run's journal
  // writes the note of its report.
  const std::vector<std::string> unprinted = KeepReportsLeftUnprinted(context);
  // The messages may wait for a key for hours: no file is held meanwhile.
  // A posting run whose report never printed is told on one screen, with
  // its recovery when this start finished it.
  for (const std::string& words : unprinted) {
    const auto run =
        std::find(recovered.begin(), recovered.end(), kPostingRunLabel);
    if (run != recovered.end()) recovered.erase(run);
    TellRecovered(context, kPostingRunLabel, words);
  }
  for (const std::string& label : recovered) TellRecovered(context, label);
}

}  // namespace books
