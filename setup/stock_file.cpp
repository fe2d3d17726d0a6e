/*
 * Builds the whole stock file in memory: the category table first, then the records of each
 * category in turn. StockFileImage checks every category before it builds anything, so bad input
 * throws and no partial image is returned. Title, item and free records all go through ItemRecord,
 * which fills in a new free record and encodes it under one fixed layout.
 */
#include "setup/stock_file.h"

#include <stdexcept>

#include "stock/stock_file.h"
#include "stock/stock_options.h"

namespace books {

namespace {

// Every new company is given option 47 "Y": its items carry a unit value
// at 111, not suppliers 2 and 3.
StockOptions UnitLayout() {
  StockOptions options;
  options.unit_layout = true;
  return options;
}

void Append(std::string& image, const std::vector<std::uint8_t>& record) {
  image.append(record.begin(), record.end());
}

std::string ControlRecords(
    const std::vector<InitialStockCategory>& categories) {
  StockCategoryTable table;
  for (const InitialStockCategory& category : categories)
    table.categories.push_back({category.code, category.size, 0});
  // The encoder spreads the table over three records, which are joined in the order 1, 2, 3 ahead
  // of the category records.
  const StockControlRecords records = EncodeCategoryTable(table);
  std::string image;
  for (const auto* record :
       {&records.record_1, &records.record_2, &records.record_3})
    Append(image, *record);
  return image;
}

// A free record of the new file with `item`'s values put in, as the amend
// screen puts them.
StockItem ItemRecord(const InitialStockItem& item,
                     const std::string& category) {
  const StockOptions options = UnitLayout();
  StockItem record = NewFreeItem(options);
  record.PutText(kDescription, item.description);
  record.PutText(kCategoryField, category);
  record.PutText(kVatCode, item.vat_code);
  record.PutText(kLocation, item.location);
  record.PutText(kGrnReference, item.grn_reference);
  record.PutText(kIssueReference, item.issue_reference);
  record.minimum_stock = item.minimum_stock;
  record.field_7 = item.maximum_stock;
  record.lead_time = item.lead_time_days;
  record.supplier_1 = item.supplier;
  record.current_stock = item.current_stock;
  record.unit_code = item.unit;
  record.cost_price = item.cost_price;
  record.selling_price = item.selling_price;
  record.grn_date = item.grn_date;
  record.issue_date = item.issue_date;
  record.unit_value = item.units;
  // Encoding comes last, after the numeric members are set, because callers take only the image
  // and not the members.
  EncodeItem(record, options);
  return record;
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
  // The size counts the title record too, so an empty category needs at least 1 and one with 3
  // items at least 4.
  for (const InitialStockCategory& category : categories)
    if (!IsStockCategoryCode(category.code) ||
        category.size < 1 + static_cast<int>(category.items.size()))
      throw std::invalid_argument("bad stock category " + category.code);
  std::string image = ControlRecords(categories);
  for (const InitialStockCategory& category : categories) {
    // The title record carries only its description; the category field
    // of every record holds the category's first letter.
    const std::string letter = category.code.substr(0, 1);
    InitialStockItem title = FreeInitialStockItem();
    title.description = category.title;
    Append(image, ItemRecord(title, letter).image);
    for (const InitialStockItem& item : category.items)
      Append(image, ItemRecord(item, letter).image);
    const InitialStockItem free = FreeInitialStockItem();
    // Records are numbered from 1, the title's. With 3 items and a size of 10, the items take 2 to
    // 4 and the loop fills 5 to 10. A category that is exactly full gets no free records. Free
    // records are given an empty category text.
    for (int s = 2 + static_cast<int>(category.items.size());
         s <= category.size; ++s)
      Append(image, ItemRecord(free, "").image);
  }
  return image;
}

}  // namespace books
