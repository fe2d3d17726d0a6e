// BANKSEEN is a text file beside the ledger that an editor can damage.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "bankstatement/imported_lines.h"

namespace {

// Compares three readings of one text: the marks as the reconciliation sees them, the plain set of
// fingerprints the import sees, and the marks again once a fixed reconciliation has been added. A
// refusal that gives a reason ends the check quietly.
void CheckMarks(const std::string& text) {
  const books::Outcome<books::SeenMarks> marks =
      books::ReadSeenMarks(text, "BANKSEEN");
  if (!marks.ok()) {
    if (marks.reason().empty()) std::abort();
    return;
  }
  // What the reconciliation reads, the import reads too.
  const books::Outcome<std::set<std::string>> known =
      books::ReadImportedLines(text, "BANKSEEN");
  if (!known.ok()) std::abort();
  // Settled and outstanding items are not compared here; these three sets must be found whole
  // among the import's fingerprints.
  for (const auto* set : {&marks.value().posted, &marks.value().taken_out,
                          &marks.value().reconciled})
    for (const std::string& fingerprint : *set)
      if (known.value().count(fingerprint) != 1) std::abort();
  // A reconciliation added is read back as the account's last.
  books::ReconciliationMarks added;
  added.account = 62;
  added.date = {2027, 1, 31};
  added.closing_pence = -12345;
  added.reconciled = {"62|2027-01-02|-100|D:SHOP|1"};
  // A bar separates the parts of a key, so the one inside this reference must come back as a
  // space: the key looked for below is 62|2027-01-03|-500|CHQ 1|1.
  added.settled = {{62, {2027, 1, 3}, -500, "CHQ|1", 1}};
  added.outstanding = {{62, {2027, 1, 4}, -700, "CHQ2", 2}};
  const books::Outcome<books::SeenMarks> again = books::ReadSeenMarks(
      books::ReconciliationMarksText(text, added), "BANKSEEN");
  if (!again.ok()) std::abort();
  // If account 62 has no last reconciliation, at throws and nothing here catches it, so a lost
  // record also stops the run.
  const books::AgreedReconciliation& last = again.value().last.at(62);
  if (last.closing_pence != -12345 || last.outstanding.size() != 1 ||
      last.outstanding[0].Key() != "62|2027-01-04|-700|CHQ2|2" ||
      again.value().settled.count("62|2027-01-03|-500|CHQ 1|1") != 1 ||
      again.value().reconciled.count("62|2027-01-02|-100|D:SHOP|1") != 1)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const books::Outcome<std::set<std::string>> known =
      books::ReadImportedLines(text, "BANKSEEN");
  if (!known.ok()) {
    if (known.reason().empty()) std::abort();
    return 0;
  }
  // What is added is read back with everything that was there.
  const std::string added =
      books::ImportedLinesText(text, {"62|2027-01-02|-100|D:SHOP|1"});
  const books::Outcome<std::set<std::string>> again =
      books::ReadImportedLines(added, "BANKSEEN");
  // The input may already hold this fingerprint; a set keeps it once either way, so the count is
  // still 1.
  if (!again.ok() || again.value().count("62|2027-01-02|-100|D:SHOP|1") != 1)
    std::abort();
  for (const std::string& fingerprint : known.value())
    if (again.value().count(fingerprint) != 1) std::abort();
  CheckMarks(text);
  return 0;
}
