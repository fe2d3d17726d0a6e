// The valuation of the stock file: every item in use with its quantity,
// unit, cost value and selling value, and flags for stock below its
// minimum or above its maximum; totals per category and in all. Worked out
// from STOCK and the movement file under the company's valuation method,
// as at today or a past date (stock/item_worth.h). INVALUE prints it and
// the export writes it; neither changes anything.
#pragma once

#include <string>
#include <vector>

#include "base/outcome.h"
#include "library/session_context.h"
#include "storage/file_system.h"
#include "stock/movement_file.h"
#include "stock/stock_file.h"
#include "stock/stock_options.h"
#include "stock/unit_table.h"
#include "stock/valuation.h"

namespace books {

struct ValuedItem {
  std::string code;         // B12
  std::string description;  // without trailing blanks
  std::string unit;         // the unit's name; empty for none
  double quantity = 0;
  double unit_value = 0;
  double cost_value = 0;
  double selling_value = 0;
  bool below_minimum = false;  // a minimum of 0 is none
  bool above_maximum = false;  // a maximum of 0 is none; never under agent
                               // pricing, where field 7 is a price
};

struct ValuedCategory {
  std::string code;
  std::string title;  // its title record's description, without blanks
  std::vector<ValuedItem> items;
  double cost_value = 0;
  double selling_value = 0;
};

struct StockValuation {
  ValuationMethod method = ValuationMethod::kStandard;
  float as_at = 0;  // YYMMDD
  std::vector<ValuedCategory> categories;
  double cost_value = 0;
  double selling_value = 0;
};

// Values the items of `stock` (the whole STOCK file's bytes) described by
// `table`: every category, or only the one of index `only_category`
// (-1: all). Movements dated after `as_at` are left out.
StockValuation ValueStock(const std::string& stock,
                          const StockCategoryTable& table,
                          const StockOptions& options, const UnitTable& units,
                          ValuationMethod method,
                          const MovementHistory& history, float as_at,
                          int only_category = -1);

// The whole company's stock valued as at `as_at`, read through the door
// from the session's STOCK, STKMOVE and UNITS under its settings, for a
// program or command that only looks (the closing values, `acct check`).
// A file that cannot be used is refused in words naming it.
Outcome<StockValuation> ValueCompanyStock(FileSystem& disk,
                                          const SessionContext& session,
                                          float as_at);

// What the closing value of a trading stock is typed beside, in one line
// of the help line: "The stock file is worth 1234.50 today at average
// cost, as INVALUE prints it", or why it cannot be valued; empty for a
// company without STOCK.
std::string StockValueNote(FileSystem& disk, const SessionContext& session);

}  // namespace books
