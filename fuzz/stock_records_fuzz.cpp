// STOCK's control records decide where every item lies; an item record is
// decoded and written back in place. Damaged bytes must be refused or read,
// never fault, and an item saved without changes must keep its bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "stock/stock_file.h"
#include "stock/stock_options.h"

namespace {

std::vector<std::uint8_t> Take(const std::uint8_t*& data, std::size_t& size,
                               std::size_t n) {
  std::vector<std::uint8_t> out(n, 0);
  const std::size_t taken = size < n ? size : n;
  for (std::size_t i = 0; i < taken; ++i) out[i] = data[i];
  data += taken;
  size -= taken;
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 2) return 0;
  const long record_count = data[0] * 64 + data[1];
  const std::uint8_t flags = size > 2 ? data[2] : 0;
  data += 3 > size ? size : 3;
  size -= 3 > size ? size : 3;
  const auto record_1 = Take(data, size, books::kStockRecordLength);
  const auto record_2 = Take(data, size, books::kStockRecordLength);
  const auto record_3 = Take(data, size, books::kStockRecordLength);
  const auto item_image = Take(data, size, books::kStockRecordLength);
  const std::string item_number(reinterpret_cast<const char*>(data), size);

  const books::Outcome<books::StockCategoryTable> read =
      books::BuildCategoryTable(record_1, record_2, record_3, record_count);
  if (read.ok()) {
    const books::ItemNumber number =
        books::ParseItemNumber(read.value(), item_number);
    if (number.found) {
      const long record =
          read.value().RecordNumber(number.category_index, number.sequence);
      // Every item number that is accepted addresses a record in the file.
      if (record < books::kFirstItemRecord || record > record_count)
        std::abort();
    }
  }

  const books::StockOptions options = books::StockOptionsFrom(
      flags & 1 ? "Y" : "N", flags & 2 ? "1" : (flags & 4 ? "N" : ""),
      flags & 8 ? "1" : "");
  books::StockItem item = books::DecodeItem(item_image, options);
  books::EncodeItem(item, options);
  if (item.image != item_image) std::abort();
  return 0;
}
