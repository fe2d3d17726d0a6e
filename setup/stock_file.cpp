#include "setup/stock_file.h"

#include <cstdint>
#include <stdexcept>

#include "library/record_view.h"

namespace books {

namespace {

using Record = std::vector<std::uint8_t>;

std::string Bytes(const Record& record) {
  return std::string(record.begin(), record.end());
}

Record BlankRecord() { return Record(kStockRecordLength, ' '); }

std::string ControlRecord(int category_count) {
  Record record = BlankRecord();
  RecordView view(record);
  view.PutDouble(0, 0);
  view.PutDouble(8, 0);
  view.PutInt16(16, static_cast<std::int16_t>(category_count));
  return Bytes(record);
}

std::string CodeRecord(const std::vector<InitialStockCategory>& categories) {
  Record record = BlankRecord();
  RecordView view(record);
  for (std::size_t i = 0; i < categories.size(); ++i)
    view.PutText(static_cast<int>(2 * i), 2, categories[i].code);
  return Bytes(record);
}

std::string SizeRecord(const std::vector<InitialStockCategory>& categories) {
  Record record = BlankRecord();
  RecordView view(record);
  for (int i = 0; i < kMaxStockCategories; ++i) view.PutInt16(2 * i, 0);
  for (std::size_t i = 0; i < categories.size(); ++i)
    view.PutInt16(static_cast<int>(2 * i),
                  static_cast<std::int16_t>(categories[i].size));
  return Bytes(record);
}

std::string ItemRecord(const InitialStockItem& item,
                       const std::string& category) {
  Record record = BlankRecord();
  RecordView view(record);
  view.PutText(0, 30, item.description);
  view.PutText(35, 1, category);
  view.PutDouble(36, item.minimum_stock);
  view.PutDouble(44, item.maximum_stock);
  view.PutInt16(52, static_cast<std::int16_t>(item.lead_time_days));
  view.PutInt16(54, static_cast<std::int16_t>(item.supplier));
  view.PutDouble(56, item.current_stock);
  view.PutInt16(64, static_cast<std::int16_t>(item.unit));
  view.PutDouble(66, item.cost_price);
  view.PutDouble(74, item.selling_price);
  view.PutText(82, 1, item.vat_code);
  view.PutText(83, 4, item.location);
  view.PutText(87, 6, item.grn_reference);
  view.PutSingle(93, item.grn_date);
  view.PutText(97, 6, item.issue_reference);
  view.PutSingle(103, item.issue_date);
  view.PutInt16(107, 0);
  view.PutInt16(109, 0);
  view.PutSingle(111, item.units);
  return Bytes(record);
}

bool ValidCode(const std::string& code) {
  if (code.empty() || code.size() > 2) return false;
  for (char c : code)
    if (c < 'A' || c > 'Z') return false;
  return true;
}

}  // namespace

InitialStockItem FreeInitialStockItem() {
  InitialStockItem item;
  item.description = "UNUSED";
  return item;
}

std::string StockFileImage(
    const std::vector<InitialStockCategory>& categories) {
  if (categories.empty() ||
      categories.size() > static_cast<std::size_t>(kMaxStockCategories))
    throw std::invalid_argument("a stock file holds 1 to 48 categories");
  std::string image = ControlRecord(static_cast<int>(categories.size())) +
                      CodeRecord(categories) + SizeRecord(categories);
  for (const InitialStockCategory& category : categories) {
    if (!ValidCode(category.code) ||
        category.size < 1 + static_cast<int>(category.items.size()))
      throw std::invalid_argument("bad stock category " + category.code);
    // The title record carries only its description; the category field
    // of every record holds the category's first letter.
    const std::string letter = category.code.substr(0, 1);
    InitialStockItem title = FreeInitialStockItem();
    title.description = category.title;
    image += ItemRecord(title, letter);
    for (const InitialStockItem& item : category.items)
      image += ItemRecord(item, letter);
    const InitialStockItem free = FreeInitialStockItem();
    for (int s = 2 + static_cast<int>(category.items.size());
         s <= category.size; ++s)
      image += ItemRecord(free, "");
  }
  return image;
}

}  // namespace books
