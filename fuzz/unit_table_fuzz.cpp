// UNITS is a plain text file any editor can damage.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "stock/unit_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  const books::Outcome<books::UnitTable> read = books::ParseUnitTable(content);
  if (!read.ok()) return 0;
  // A table that was accepted writes out as a file that reads the same.
  const std::string text = books::UnitTableText(read.value());
  const books::Outcome<books::UnitTable> again = books::ParseUnitTable(text);
  if (!again.ok() || books::UnitTableText(again.value()) != text) std::abort();
  return 0;
}
