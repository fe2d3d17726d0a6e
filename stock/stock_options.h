// The installation options that INITEM copies at start-up (5, 47 and 49)
// and what they decide for the whole run: the wording of the titles, the
// pricing decimals, the item layout and agent pricing.
#pragma once

#include <string>

namespace books {

struct StockOptions {
  bool stock_wording = true;          // option 5 "Y"; else product wording
  bool four_decimal_pricing = false;  // option 47 "1"
  bool agent_pricing = false;         // option 49 "1"
  // The unit layout (unit value at offset 111) unless option 47 is "N"
  // without agent pricing: then the supplier layout (suppliers 2 and 3).
  bool unit_layout = true;

  // "Stock" or "Product".
  std::string Wording() const { return stock_wording ? "Stock" : "Product"; }
  // The label of item field 4 in the unit layout.
  std::string UnitValueLabel() const {
    return four_decimal_pricing ? "4.  UNIT WEIGHT" : "4.  UNITS      ";
  }
};

StockOptions StockOptionsFrom(const std::string& option_5,
                              const std::string& option_47,
                              const std::string& option_49);

}  // namespace books
