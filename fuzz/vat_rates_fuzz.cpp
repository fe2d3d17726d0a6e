// VATRATES is a plain text file the company keeps and any editor can
// damage.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "stock/vat_rates.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  const books::Outcome<books::VatRateTable> read =
      books::ParseVatRates(content);
  if (!read.ok()) return 0;
  // Every rate accepted lies within 0 to 100 per cent and prices with it.
  for (const books::VatRate& rate : read.value().rates)
    if (!(rate.percent >= 0 && rate.percent <= 100) || rate.name.empty())
      std::abort();
  // A table that was accepted writes out as a file that reads the same.
  const std::string text = books::VatRateText(read.value());
  const books::Outcome<books::VatRateTable> again = books::ParseVatRates(text);
  if (!again.ok() || books::VatRateText(again.value()) != text) std::abort();
  books::VatRateLines(read.value());
  return 0;
}
