#include "books/session_recovery.h"

#include <algorithm>

#include "books/company_files.h"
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

void FinishLeftUpdates(Context& context) {
  const std::vector<JournalPlace> places = JournalPlaces(context.session);
  if (std::none_of(places.begin(), places.end(), [](const JournalPlace& p) {
        return JournalLeft(p.journal_path);
      }))
    return;
  std::vector<std::string> recovered;
  {
    StartHolds holds(context, places);
    if (!holds.all) return;
    for (const JournalPlace& place : places) {
      if (!context.platform.disk.IsRegularFile(place.file_path)) continue;
      const Recovery recovery =
          context.platform.files.FinishUnfinishedUpdate(place.journal_path);
      if (recovery.outcome != Recovery::Outcome::kFinished) continue;
      context.platform.log.Add("recovered " + recovery.label);
      recovered.push_back(recovery.label);
    }
  }
  // The message may wait for a key for hours: no file is held meanwhile.
  for (const std::string& label : recovered) TellRecovered(context, label);
}

}  // namespace books
