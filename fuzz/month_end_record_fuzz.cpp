// MONTHEND is a text file beside the ledger that anything may damage.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "nominal/month_end_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  const books::Outcome<float> read = books::ParseMonthEndRecord(content);
  if (!read.ok()) return 0;
  // A date that was accepted writes out as a record that reads the same.
  const std::string text = books::MonthEndRecordText(read.value());
  const books::Outcome<float> again = books::ParseMonthEndRecord(text);
  if (!again.ok() || again.value() != read.value()) std::abort();
  return 0;
}
