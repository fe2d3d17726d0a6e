// The stock file STOCK (the product file under product wording): three
// control records, then the categories one after another, each a title
// record followed by its items, 128 bytes a record.
//
//   record 1  offset 16: number of categories (1 to 48)
//   record 2  48 two-byte slots: the category codes (one or two capitals)
//   record 3  48 two-byte integers: the records each category occupies
//
// An item is addressed by its stock item number: the category code and the
// item's sequence number in the category (A12, BX3); sequence 1 is the
// category's title record. All access goes through file 1, which stays open
// for the program's run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "library/context.h"
#include "base/outcome.h"
#include "stock/stock_options.h"

namespace books {

inline constexpr char kStockFileName[] = "STOCK";
inline constexpr int kStockFile = 1;
inline constexpr int kStockRecordLength = 128;
// Record 2 has a code slot and record 3 a size slot for each.
inline constexpr int kMaxStockCategories = 48;
inline constexpr int kFirstItemRecord = 4;

struct StockCategory {
  std::string code;  // one or two letters, no trailing blank
  int size = 0;      // records, the title record included
  long first_record = 0;
};

struct StockCategoryTable {
  std::vector<StockCategory> categories;  // categories[0] is category 1

  // The index (from 0) of the category whose code equals `code` exactly.
  int Find(const std::string& code) const;
  // first(category) + sequence - 1.
  long RecordNumber(int category_index, int sequence) const;
};

// What the three control records hold, or what is wrong with them.

// Builds the category table from the three control records (each 128
// bytes) of a file holding `record_count` whole records. Refuses a count of
// categories of 0 or above 48, a category size below 1, and sizes that run
// past the end of the file.
Outcome<StockCategoryTable> BuildCategoryTable(
    const std::vector<std::uint8_t>& record_1,
    const std::vector<std::uint8_t>& record_2,
    const std::vector<std::uint8_t>& record_3, long record_count);

// The three control records that hold `table`, as a new file is given
// them: record 1 the number of categories (its two unused doubles 0),
// record 2 the codes (unused slots blank), record 3 the sizes (unused slots
// 0), the rest of each record blank. The table's first records are not
// stored: they follow from the sizes.
struct StockControlRecords {
  std::vector<std::uint8_t> record_1, record_2, record_3;
};
StockControlRecords EncodeCategoryTable(const StockCategoryTable& table);

// One or two capital letters.
bool IsStockCategoryCode(const std::string& code);

struct ItemNumber {
  bool found = false;
  int category_index = -1;
  int sequence = 0;
};

// Parses a stock item number: the category code (a capital letter, two when
// the second character is a capital too) directly followed by digits, the
// value from 1 to the category's size.
ItemNumber ParseItemNumber(const StockCategoryTable& table,
                           const std::string& text);

// The item code as the reports print it: code and sequence (B12).
std::string ItemCode(const StockCategory& category, int sequence);

// Offsets of the text fields of an item record, edited in place.
struct ItemText {
  int offset;
  int width;
};
inline constexpr ItemText kDescription{0, 30};
inline constexpr ItemText kKeptArea{30, 5};  // blanked only by a delete
inline constexpr ItemText kCategoryField{35, 1};
inline constexpr ItemText kVatCode{82, 1};
inline constexpr ItemText kLocation{83, 4};
inline constexpr ItemText kGrnReference{87, 6};
inline constexpr ItemText kIssueReference{97, 6};

// The working item: the record image as read, whose text fields are edited
// in place, and the values decoded from it. The areas at 30 and 115 stay in
// the image as read.
struct StockItem {
  std::vector<std::uint8_t> image =
      std::vector<std::uint8_t>(kStockRecordLength, 0);
  double minimum_stock = 0;
  double field_7 = 0;  // maximum stock; the agent price under agent pricing
  double current_stock = 0;
  double cost_price = 0;
  double selling_price = 0;
  int lead_time = 0;
  int supplier_1 = 0;
  int supplier_2 = 0;  // supplier layout
  int supplier_3 = 0;  // supplier layout
  int unit_code = 0;
  float unit_value = 0;  // unit layout: unit weight or number of units
  float grn_date = 0;    // YYMMDD, 0 = no date
  float issue_date = 0;
  int spare_107 = 0;
  int spare_109 = 0;

  std::string Text(ItemText field) const;
  void PutText(ItemText field, const std::string& text);
  std::string Description() const { return Text(kDescription); }
  bool IsFree() const;
};

StockItem DecodeItem(const std::vector<std::uint8_t>& record,
                     const StockOptions& options);
// The working values put back into the image. A number that was not changed
// keeps its stored bytes exactly.
void EncodeItem(StockItem& item, const StockOptions& options);
// The free-record values of a delete; the 13 bytes at 115 stay.
void ClearItem(StockItem& item, const StockOptions& options);
// A free record as a new file holds it: the values of a delete, the areas
// at 30 and 115 blank.
StockItem NewFreeItem(const StockOptions& options);

// File operations on STOCK as file 1.
StockItem ReadItemForAmendment(Context& context, const StockOptions& options,
                               long record_number);
StockItem ReadItemForPrinting(Context& context, const StockOptions& options,
                              long record_number);
// Beside the open STOCK file: the journal through which items are saved.
std::string StockJournalPath(Context& context);

// Writes the item as record `record_number` of the open STOCK file, inside
// the update of the books the caller has under way (books/company_update.h,
// with StockFilePart); outside one it raises FileFault, writing nothing.
void WriteItem(Context& context, StockItem& item, const StockOptions& options,
               long record_number);
void ReleaseItem(Context& context, long record_number);

}  // namespace books
