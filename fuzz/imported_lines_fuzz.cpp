// BANKSEEN is a text file beside the ledger that an editor can damage.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "bankstatement/imported_lines.h"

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
  if (!again.ok() || again.value().count("62|2027-01-02|-100|D:SHOP|1") != 1)
    std::abort();
  for (const std::string& fingerprint : known.value())
    if (again.value().count(fingerprint) != 1) std::abort();
  return 0;
}
