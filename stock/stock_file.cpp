/*
 * Translates between the bytes of STOCK and the values that programs work on. BuildCategoryTable
 * and EncodeCategoryTable turn the three control records into a table and back, and the table
 * turns an item number into a record number. An item travels as a StockItem, which carries its
 * whole record image beside the decoded numbers: DecodeItem fills both, text edits go straight
 * into the image, and EncodeItem puts the numbers back before WriteItem hands the image to the
 * buffer of file 1. An item needs the same StockOptions from decoding to writing, as they decide
 * how bytes 111 to 114 are read.
 */
#include "stock/stock_file.h"

#include "library/entry_checks.h"
#include "library/file_request.h"
#include "library/record_view.h"
#include "stock/number_fields.h"

namespace books {

namespace {

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

// The control records.
constexpr int kCategoryCount = 16;        // in record 1
constexpr int kUnusedDoubles[] = {0, 8};  // in record 1
constexpr int kCodeWidth = 2;             // a slot of record 2
constexpr int kSizeWidth = 2;             // a slot of record 3

// Offsets of the numbers of an item record.
constexpr int kMinimumStock = 36;
constexpr int kField7 = 44;
constexpr int kLeadTime = 52;
constexpr int kSupplier1 = 54;
constexpr int kCurrentStock = 56;
constexpr int kUnitCode = 64;
constexpr int kCostPrice = 66;
constexpr int kSellingPrice = 74;
constexpr int kGrnDate = 93;
constexpr int kIssueDate = 103;
constexpr int kSpare107 = 107;
constexpr int kSpare109 = 109;
// The four bytes from 111 have two readings: one single, or two integers at 111 and 113.
constexpr int kUnitValue = 111;  // unit layout
constexpr int kSupplier2 = 111;  // supplier layout
constexpr int kSupplier3 = 113;  // supplier layout

std::int16_t AsInt16(int value) { return static_cast<std::int16_t>(value); }

// The numbers of an item record in both layouts, then those of each.
constexpr NumberField<StockItem> kItemNumbers[] = {
    {kMinimumStock, &StockItem::minimum_stock},
    {kField7, &StockItem::field_7},
    {kLeadTime, &StockItem::lead_time},
    {kSupplier1, &StockItem::supplier_1},
    {kCurrentStock, &StockItem::current_stock},
    {kUnitCode, &StockItem::unit_code},
    {kCostPrice, &StockItem::cost_price},
    {kSellingPrice, &StockItem::selling_price},
    {kGrnDate, &StockItem::grn_date},
    {kIssueDate, &StockItem::issue_date},
    {kSpare107, &StockItem::spare_107},
    {kSpare109, &StockItem::spare_109},
};
constexpr NumberField<StockItem> kUnitLayoutNumbers[] = {
    {kUnitValue, &StockItem::unit_value},
};
constexpr NumberField<StockItem> kSupplierLayoutNumbers[] = {
    {kSupplier2, &StockItem::supplier_2},
    {kSupplier3, &StockItem::supplier_3},
};

// One list or the other is applied, not both, because they cover the same bytes. After a decode
// the fields of the other layout keep their initial 0.
std::span<const NumberField<StockItem>> LayoutNumbers(
    const StockOptions& options) {
  if (options.unit_layout) return kUnitLayoutNumbers;
  return kSupplierLayoutNumbers;
}

StockItem ReadItem(Context& context, const StockOptions& options,
                   long record_number) {
  FileRequest(context, "R", kStockFile, "", 0, record_number);
  return DecodeItem(FileBuffer(context, kStockFile), options);
}

}  // namespace

int StockCategoryTable::Find(const std::string& code) const {
  for (std::size_t i = 0; i < categories.size(); ++i)
    if (categories[i].code == code) return static_cast<int>(i);
  return -1;
}

// In a category whose first record is 14, sequence 1 (the title) is record 14 and sequence 3 is
// record 16. The index must come from a Find that succeeded, and the sequence must lie from 1 to
// the category's size.
long StockCategoryTable::RecordNumber(int category_index, int sequence) const {
  return categories[static_cast<std::size_t>(category_index)].first_record +
         sequence - 1;
}

Outcome<StockCategoryTable> BuildCategoryTable(
    const std::vector<std::uint8_t>& record_1,
    const std::vector<std::uint8_t>& record_2,
    const std::vector<std::uint8_t>& record_3, long record_count) {
  StockCategoryTable table;
  // RecordView can also write to the vector it is given, so it gets copies of the const records.
  std::vector<std::uint8_t> r1 = record_1, r2 = record_2, r3 = record_3;
  const int n = RecordView(r1).Int16(kCategoryCount);
  if (n < 1 || n > kMaxStockCategories)
    return RefusedWith("the number of categories is " + std::to_string(n) +
                       " (it must be 1 to 48)");
  long first = kFirstItemRecord;
  for (int i = 0; i < n; ++i) {
    StockCategory category;
    category.code = RecordView(r2).Text(kCodeWidth * i, kCodeWidth);
    // A one-letter code is stored with a blank behind it. Find compares codes exactly, so "A " has
    // to become "A" for item A12 to be found.
    if (category.code[1] == ' ') category.code.resize(1);
    category.size = RecordView(r3).Int16(kSizeWidth * i);
    category.first_record = first;
    if (category.size < 1)
      return RefusedWith("category " + std::to_string(i + 1) +
                         " has the size " + std::to_string(category.size));
    // Each category starts where the one before ends: sizes 10 and 5 give the first records 4 and
    // 14, and leave `first` at 19.
    first += category.size;
    table.categories.push_back(category);
  }
  // `first` is now one past the last record needed, so sizes 10 and 5 need 18 records, the 3
  // control records included. Records beyond that number are accepted.
  if (first - 1 > record_count)
    return RefusedWith("the categories need " + std::to_string(first - 1) +
                       " records but the file holds " +
                       std::to_string(record_count));
  return table;
}

// The table may hold at most 48 categories and each size must fit in a two-byte integer, since the
// values are narrowed on the way into their slots.
StockControlRecords EncodeCategoryTable(const StockCategoryTable& table) {
  StockControlRecords records;
  for (auto* record : {&records.record_1, &records.record_2, &records.record_3})
    record->assign(kStockRecordLength, ' ');
  RecordView count(records.record_1), codes(records.record_2),
      sizes(records.record_3);
  for (int offset : kUnusedDoubles) count.PutDouble(offset, 0);
  count.PutInt16(kCategoryCount,
                 AsInt16(static_cast<int>(table.categories.size())));
  // All the slots are zeroed before the sizes in use go in. Left blank, an unused slot would read
  // as 8224, two blanks taken as an integer.
  for (int i = 0; i < kMaxStockCategories; ++i)
    sizes.PutInt16(kSizeWidth * i, 0);
  for (std::size_t i = 0; i < table.categories.size(); ++i) {
    const int slot = static_cast<int>(i);
    codes.PutText(kCodeWidth * slot, kCodeWidth, table.categories[i].code);
    sizes.PutInt16(kSizeWidth * slot, AsInt16(table.categories[i].size));
  }
  return records;
}

bool IsStockCategoryCode(const std::string& code) {
  if (code.empty() || code.size() > 2) return false;
  for (char c : code)
    if (!IsCapital(c)) return false;
  return true;
}

ItemNumber ParseItemNumber(const StockCategoryTable& table,
                           const std::string& text) {
  ItemNumber result;
  if (text.size() < 2 || !IsCapital(text[0])) return result;
  // A second capital always belongs to the code: BX3 is looked up under BX, never under B.
  const std::size_t code_length = IsCapital(text[1]) ? 2 : 1;
  if (text.size() <= code_length) return result;
  const int index = table.Find(text.substr(0, code_length));
  if (index < 0) return result;
  const std::string digits = text.substr(code_length);
  // Six digits give at most 999999, which keeps std::stoi within the range of an int.
  if (!CheckDigits(digits) || digits.size() > 6) return result;
  const int sequence = std::stoi(digits);
  if (sequence < 1 ||
      sequence > table.categories[static_cast<std::size_t>(index)].size)
    return result;
  result.found = true;
  result.category_index = index;
  result.sequence = sequence;
  return result;
}

std::string ItemCode(const StockCategory& category, int sequence) {
  return category.code + std::to_string(sequence);
}

// The text comes back at its full width, trailing blanks included.
std::string StockItem::Text(ItemText field) const {
  return std::string(image.begin() + field.offset,
                     image.begin() + field.offset + field.width);
}

void StockItem::PutText(ItemText field, const std::string& text) {
  RecordView(image).PutText(field.offset, field.width, text);
}

// The first six of the 30 characters decide, so the blanks that fill the field do not matter. An
// item in use must therefore not have a description that begins with UNUSED.
bool StockItem::IsFree() const {
  return Description().compare(0, 6, "UNUSED") == 0;
}

StockItem DecodeItem(const std::vector<std::uint8_t>& record,
                     const StockOptions& options) {
  StockItem item;
  item.image = record;
  // A short record is filled up with zero bytes, so that the fixed offsets used from here on lie
  // inside the image.
  item.image.resize(kStockRecordLength, 0);
  RecordView view(item.image);
  DecodeNumbers<StockItem>(view, item, kItemNumbers);
  DecodeNumbers<StockItem>(view, item, LayoutNumbers(options));
  return item;
}

void EncodeItem(StockItem& item, const StockOptions& options) {
  RecordView view(item.image);
  EncodeNumbers<StockItem>(view, item, kItemNumbers, Rewrite::kChanged);
  EncodeNumbers<StockItem>(view, item, LayoutNumbers(options),
                           Rewrite::kChanged);
}

void ClearItem(StockItem& item, const StockOptions& options) {
  item.PutText(kDescription, "UNUSED");
  item.PutText(kKeptArea, "");
  item.PutText(kCategoryField, "");
  item.PutText(kVatCode, "1");
  item.PutText(kLocation, "");
  item.PutText(kGrnReference, "");
  item.PutText(kIssueReference, "");
  // The numbers of both layouts are cleared here, though EncodeItem stores only those of the
  // layout in force.
  item.minimum_stock = item.field_7 = item.current_stock = 0;
  item.cost_price = item.selling_price = 0;
  item.lead_time = item.supplier_1 = item.supplier_2 = item.supplier_3 = 0;
  item.unit_code = item.spare_107 = item.spare_109 = 0;
  item.unit_value = item.grn_date = item.issue_date = 0;
  // The numbers are stored as true zeros, whatever bytes a zero was read
  // from.
  RecordView view(item.image);
  // EncodeItem alone would not do this: it sees 0 against a stored zero as unchanged and leaves
  // the bytes. The integers need no such step, as a two-byte zero has just one pattern.
  for (int offset :
       {kMinimumStock, kField7, kCurrentStock, kCostPrice, kSellingPrice})
    view.PutDouble(offset, 0);
  for (int offset : {kGrnDate, kIssueDate}) view.PutSingle(offset, 0);
  // Only in the unit layout is there a single at 111; in the supplier layout EncodeItem clears the
  // two integers there.
  if (options.unit_layout) view.PutSingle(kUnitValue, 0);
  EncodeItem(item, options);
}

StockItem NewFreeItem(const StockOptions& options) {
  StockItem item;
  item.image.assign(kStockRecordLength, ' ');
  ClearItem(item, options);
  return item;
}

StockItem ReadItemForAmendment(Context& context, const StockOptions& options,
                               long record_number) {
  // The LR request goes out before the read, so the item is decoded from the record as it stands
  // after it. ReleaseItem makes the matching UR request for the same record number.
  FileRequest(context, "LR", kStockFile, "", 0, record_number);
  return ReadItem(context, options, record_number);
}

StockItem ReadItemForPrinting(Context& context, const StockOptions& options,
                              long record_number) {
  return ReadItem(context, options, record_number);
}

void WriteItem(Context& context, StockItem& item, const StockOptions& options,
               long record_number) {
  // Written straight into the file, a record would be neither synced nor
  // finished by the next start after a power cut.
  if (!context.platform.files.InUpdate())
    throw FileFault{"a stock item written outside an update"};
  // The numbers must be in the image before it is copied to the buffer, and the buffer must be
  // filled before the W request. The test above comes first, so a refused write leaves the item's
  // image as it was.
  EncodeItem(item, options);
  FileBuffer(context, kStockFile) = item.image;
  FileRequest(context, "W", kStockFile, "", 0, record_number);
}

std::string StockJournalPath(Context& context) {
  // The name follows the path of the file open as file 1, so STOCK has its journal in STOCK.JNL.
  return context.platform.files.Path(kStockFile) + ".JNL";
}

void ReleaseItem(Context& context, long record_number) {
  FileRequest(context, "UR", kStockFile, "", 0, record_number);
}

}  // namespace books
