#include "books/session_recovery.h"

#include <algorithm>

#include "books/company_files.h"
#include "books/unprinted_report.h"
#include "library/file_locks.h"
#include "library/left_update.h"
#include "storage/journal.h"

namespace books {
namespace {

// Numbers no program opens its files under, for a file the program has not
// opened itself: one for each place, by its rank.
constexpr int kFirstRecoveryFile = 900;

// Files held for writing, in the order taken, for the life of the object;
// the ones it opened are closed again.
class RecoveryHolds {
 public:
  explicit RecoveryHolds(Context& context) : context_(context) {}
  ~RecoveryHolds() {
    for (auto it = held_.rbegin(); it != held_.rend(); ++it)
      EndWriting(context_, *it);
    for (int number : opened_) context_.platform.files.Close(number);
  }
  RecoveryHolds(const RecoveryHolds&) = delete;
  RecoveryHolds& operator=(const RecoveryHolds&) = delete;

  // Holds the file of `place` for writing: empty when held (or when the
  // file is not there, so that nobody writes it), else the words of the
  // refusal. A file the program has open is held through its own number:
  // its locks belong to that open file.
  std::string Hold(const LockPlace& place) {
    FileTable& files = context_.platform.files;
    int number = files.NumberOpenForWriting(place.file_path);
    if (number == 0) {
      if (!context_.platform.disk.IsRegularFile(place.file_path)) return "";
      number = kFirstRecoveryFile + static_cast<int>(place.rank);
      files.Open(number, place.file_path, place.record_length);
      opened_.push_back(number);
    }
    const Outcome<void> hold = HoldForWriting(context_, number);
    if (hold.ok()) held_.push_back(number);
    return hold.reason();
  }

 private:
  Context& context_;
  std::vector<int> opened_;
  std::vector<int> held_;
};

std::string Unfinishable(const LockPlace& lead, const std::string& why) {
  return "The journal of an unfinished update\n" + lead.journal_path + "\n" +
         why + "\nNothing has been changed.";
}

// Finishes the journal led by places[lead], if one is left, holding its
// leading file and every file after it in the lock order (an update's
// other files all stand after the one that leads it). Empty, or the words
// of a refusal with nothing finished.
std::string FinishJournalOf(Context& context,
                            const std::vector<LockPlace>& places,
                            std::size_t lead, std::vector<Recovery>& finished) {
  const LockPlace& leading = places[lead];
  if (leading.journal_path.empty() ||
      !JournalLeft(context.platform.disk, leading.journal_path))
    return "";
  if (!context.platform.disk.IsRegularFile(leading.file_path))
    return Unfinishable(leading, "belongs to a " + leading.what +
                                     " that is missing:\n" + leading.file_path);
  RecoveryHolds holds(context);
  for (std::size_t place = lead; place < places.size(); ++place)
    if (std::string refused = holds.Hold(places[place]); !refused.empty())
      return refused;
  const Recovery recovery =
      context.platform.files.FinishUnfinishedUpdate(leading.journal_path);
  if (recovery.outcome == Recovery::Outcome::kDamaged)
    return Unfinishable(leading, "is damaged (" + recovery.problem +
                                     ")\nand cannot be finished.");
  if (recovery.outcome == Recovery::Outcome::kFinished) {
    context.platform.log.Add("recovered " + recovery.label);
    finished.push_back(recovery);
  }
  return "";
}

// The places whose journals may name `file_path`: those up to its own in
// the lock order, since a journal lies beside the first file it names.
std::size_t PlacesFor(const std::vector<LockPlace>& places,
                      const std::string& file_path) {
  for (std::size_t place = 0; place < places.size(); ++place)
    if (places[place].file_path == file_path) return place + 1;
  return places.size();
}

}  // namespace

Outcome<std::vector<Recovery>> FinishLeftUpdates(Context& context,
                                                 const std::string& file_path) {
  const std::vector<LockPlace> places = CompanyLockPlaces(context.session);
  std::vector<Recovery> finished;
  const std::size_t up_to = PlacesFor(places, file_path);
  for (std::size_t lead = 0; lead < up_to; ++lead)
    if (const std::string refused =
            FinishJournalOf(context, places, lead, finished);
        !refused.empty())
      return RefusedWith(refused);
  return finished;
}

void FinishLeftUpdatesAtStart(Context& context) {
  const std::vector<LockPlace> places = CompanyLockPlaces(context.session);
  std::vector<Recovery> finished;
  // A journal that cannot be finished now is left for the program that
  // opens its files; the others are finished all the same.
  for (std::size_t lead = 0; lead < places.size(); ++lead)
    FinishJournalOf(context, places, lead, finished);
  std::vector<std::string> recovered;
  for (const Recovery& recovery : finished) recovered.push_back(recovery.label);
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
