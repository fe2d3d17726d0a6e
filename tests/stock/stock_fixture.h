// Fixture files for the stock control tests: UNITS, STOCK, SUPPNA and
// PTRAN built byte by byte in the harness's data folder.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "library/record_view.h"
#include "tests/kit/harness.h"
#include "tests/kit/ledger_records.h"

namespace books::testing {

// `text` padded with blanks (or cut) to `width` characters.
inline std::string Padded(const std::string& text, std::size_t width) {
  std::string padded = text;
  padded.resize(width, ' ');
  return padded;
}

// A printer kept in memory that notes how much had been sent at each flush.
class FlushWatchingPrinter : public MemoryPrinter {
 public:
  void Flush() override { flushed_at.push_back(Output().size()); }
  std::vector<std::size_t> flushed_at;
};

// Units 1 to 4 in use (with a comma, a quote and leading blanks among
// them), the rest free.
inline std::vector<std::string> SampleUnitNames() {
  std::vector<std::string> names = {"EACH", "BOX, 12", "\"INCH\"", "  DOZEN"};
  while (names.size() < 30) names.push_back("UNUSED");
  return names;
}

inline std::string UnitFileText(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += name + "\r\n";
  return text;
}

inline void WriteUnits(
    Harness& h, const std::vector<std::string>& names = SampleUnitNames()) {
  WriteBytes(h.Dir().File("UNITS"), UnitFileText(names));
}

struct ItemValues {
  std::string description = "UNUSED";
  std::string category = " ";
  double minimum_stock = 0;
  double field_7 = 0;
  double current_stock = 0;
  int lead_time = 0;
  int supplier_1 = 0;
  int supplier_2 = 0;
  int supplier_3 = 0;
  int unit_code = 0;
  float unit_value = 0;
  bool unit_layout = true;
  double cost_price = 0;
  double selling_price = 0;
  std::string vat_code = "1";
  std::string location;
  std::string grn_reference;
  float grn_date = 0;
  std::string issue_reference;
  float issue_date = 0;
  int spare_107 = 0;
  int spare_109 = 0;
  std::string area_30 = "<30>~";
  std::string area_115 = "[115 KEEP ME]";
};

inline std::vector<std::uint8_t> ItemRecord(const ItemValues& values) {
  std::vector<std::uint8_t> record(128, 0);
  RecordView view(record);
  view.PutText(0, 30, values.description);
  view.PutText(30, 5, values.area_30);
  view.PutText(35, 1, values.category);
  view.PutDouble(36, values.minimum_stock);
  view.PutDouble(44, values.field_7);
  view.PutInt16(52, static_cast<std::int16_t>(values.lead_time));
  view.PutInt16(54, static_cast<std::int16_t>(values.supplier_1));
  view.PutDouble(56, values.current_stock);
  view.PutInt16(64, static_cast<std::int16_t>(values.unit_code));
  view.PutDouble(66, values.cost_price);
  view.PutDouble(74, values.selling_price);
  view.PutText(82, 1, values.vat_code);
  view.PutText(83, 4, values.location);
  view.PutText(87, 6, values.grn_reference);
  view.PutSingle(93, values.grn_date);
  view.PutText(97, 6, values.issue_reference);
  view.PutSingle(103, values.issue_date);
  view.PutInt16(107, static_cast<std::int16_t>(values.spare_107));
  view.PutInt16(109, static_cast<std::int16_t>(values.spare_109));
  if (values.unit_layout) {
    view.PutSingle(111, values.unit_value);
  } else {
    view.PutInt16(111, static_cast<std::int16_t>(values.supplier_2));
    view.PutInt16(113, static_cast<std::int16_t>(values.supplier_3));
  }
  view.PutText(115, 13, values.area_115);
  return record;
}

struct CategoryValues {
  std::string code;
  int size = 0;
  std::string title;
  std::map<int, ItemValues> items;  // by sequence number from 2; others free
};

inline std::string RecordText(const std::vector<std::uint8_t>& record) {
  return std::string(record.begin(), record.end());
}

// The STOCK file of `categories`: the control records, then each category's
// title record and items.
inline std::string StockFileBytes(const std::vector<CategoryValues>& categories,
                                  bool unit_layout = true) {
  std::vector<std::uint8_t> r1(128, 0), r2(128, ' '), r3(128, 0);
  RecordView(r1).PutDouble(0, 1234.5);
  RecordView(r1).PutInt16(16, static_cast<std::int16_t>(categories.size()));
  std::string items;
  for (std::size_t i = 0; i < categories.size(); ++i) {
    const CategoryValues& category = categories[i];
    RecordView(r2).PutText(static_cast<int>(2 * i), 2, category.code);
    RecordView(r3).PutInt16(static_cast<int>(2 * i),
                            static_cast<std::int16_t>(category.size));
    ItemValues title;
    title.description = category.title;
    items += RecordText(ItemRecord(title));
    for (int s = 2; s <= category.size; ++s) {
      auto found = category.items.find(s);
      ItemValues item =
          found == category.items.end() ? ItemValues{} : found->second;
      item.unit_layout = unit_layout;
      items += RecordText(ItemRecord(item));
    }
  }
  return RecordText(r1) + RecordText(r2) + RecordText(r3) + items;
}

// SUPPNA with the names of suppliers 1, 2, ... and PTRAN with `count`.
inline void WriteSuppliers(Harness& h, const std::vector<std::string>& names,
                           int count) {
  std::string suppna;
  for (const std::string& name : names) {
    std::vector<std::uint8_t> record(128, ' ');
    RecordView(record).PutText(0, 30, name);
    suppna += RecordText(record);
  }
  WriteBytes(h.Dir().File("SUPPNA"), suppna);
  std::vector<std::uint8_t> ptran(32, ' ');
  RecordView(ptran).PutInt16(0, static_cast<std::int16_t>(count));
  WriteBytes(h.Dir().File("PTRAN"), RecordText(ptran));
}

inline std::vector<std::string> SampleSupplierNames() {
  return {"ACME SUPPLIES", "UNUSED", "BOLT & NUT CO", "BEYOND THE COUNT"};
}

// Record n (from 1) of a file of 128-byte records.
inline std::string Record(const std::string& file_bytes, long n) {
  return file_bytes.substr(static_cast<std::size_t>((n - 1) * 128), 128);
}

// Everything INITEM needs: units, suppliers (count 3) and `categories`.
inline void WriteStockFixture(Harness& h,
                              const std::vector<CategoryValues>& categories,
                              bool unit_layout = true) {
  WriteUnits(h);
  WriteSuppliers(h, SampleSupplierNames(), 3);
  WriteBytes(h.Dir().File("STOCK"), StockFileBytes(categories, unit_layout));
}

}  // namespace books::testing
