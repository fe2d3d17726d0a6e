// The stock file STOCK of a new company: the three control records, then
// every category's records (its title record first, then its items, the
// rest free), 128 bytes each, encoded as the stock item program encodes
// them.
#pragma once

#include <string>
#include <vector>

namespace books {

// One stock item as set up; the record fields of the unit layout.
struct InitialStockItem {
  std::string description;  // at most 30 characters
  double minimum_stock = 0;
  double maximum_stock = 0;
  int lead_time_days = 0;
  int supplier = 0;  // SUPPNA record number, 0 = none
  double current_stock = 0;
  int unit = 0;  // 1..30 into the unit table, 0 = none
  double cost_price = 0;
  double selling_price = 0;
  std::string vat_code = "1";
  std::string location;
  std::string grn_reference;
  float grn_date = 0;  // YYMMDD, 0 = none
  std::string issue_reference;
  float issue_date = 0;
  float units = 0;  // number of units (unit weight) at offset 111
};

struct InitialStockCategory {
  std::string code;                     // one or two capital letters
  std::string title;                    // the title record's description
  int size = 0;                         // records, the title record included
  std::vector<InitialStockItem> items;  // sequence numbers 2, 3, ...
};

// The whole file. Categories must number 1 to 48, each with room for its
// items after the title record.
std::string StockFileImage(const std::vector<InitialStockCategory>& categories);

// A free record: description "UNUSED" and every other field cleared.
InitialStockItem FreeInitialStockItem();

}  // namespace books
