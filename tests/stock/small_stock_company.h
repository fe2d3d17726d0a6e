// The small company the stock movement, valuation, export and import
// tests keep their stock in: A HARDWARE holds the widget and the bolts
// (and a free record), B PAINTS the paint. Each test changes only what it
// shows (a description with a comma, an item left out), so that the
// values its expectations rest on are written in one place.
#pragma once

#include <optional>
#include <string>

#include "tests/kit/harness.h"
#include "tests/stock/stock_fixture.h"

namespace books::testing {

struct SmallStockCompany {
  // None on hand, cost 10.00, selling 15.00, minimum 5, unit EACH, no
  // supplier of its own.
  ItemValues widget = [] {
    ItemValues item;
    item.description = "WIDGET";
    item.cost_price = 10;
    item.selling_price = 15;
    item.minimum_stock = 5;
    item.unit_code = 1;
    return item;
  }();
  // 20 on hand at 0.50, selling 1.00, maximum 10, unit DOZEN; left out,
  // its record is free.
  std::optional<ItemValues> bolts = [] {
    ItemValues item;
    item.description = "BOLTS";
    item.current_stock = 20;
    item.cost_price = 0.5;
    item.selling_price = 1;
    item.field_7 = 10;
    item.unit_code = 4;
    return item;
  }();
  // 3 on hand at 4.00, no unit.
  ItemValues paint = [] {
    ItemValues item;
    item.description = "PAINT";
    item.current_stock = 3;
    item.cost_price = 4;
    return item;
  }();
  std::string valuation = "standard";
};

// The company's STOCK, units and suppliers (1 and 3 in use, 2 free), every
// installation option Y, and its valuation method in the session.
inline void WriteSmallStockCompany(Harness& h,
                                   const SmallStockCompany& company = {}) {
  h.session.installation_options = std::string(49, 'Y');
  h.session.valuation = company.valuation;
  std::map<int, ItemValues> hardware = {{2, company.widget}};
  if (company.bolts) hardware[3] = *company.bolts;
  WriteStockFixture(h, {{"A", 4, "HARDWARE", hardware},
                        {"B", 2, "PAINTS", {{2, company.paint}}}});
}

// Receive 8 at 10.00 on the 1st, 4 at 16.00 on the 2nd, issue 10 on the
// 3rd of March, typed into INMOVE: the widget is left with 2, worth 20.00,
// 24.00 and 32.00 under standard, average and FIFO cost.
inline const std::string kKnownExample =
    "A2\rR\rG1\r010387\r8\r10\r\r"
    "A2\rR\rG2\r020387\r4\r16\r\r"
    "A2\rI\rI1\r030387\r10\r"
    "E\rE\r";

}  // namespace books::testing
