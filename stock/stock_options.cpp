/*
 * Sets the stock flags by exact comparison; the unit layout comes last because it depends on agent
 * pricing, so "N" in option 47 still gives it when option 49 is "1".
 */
#include "stock/stock_options.h"

namespace books {

StockOptions StockOptionsFrom(const std::string& option_5,
                              const std::string& option_47,
                              const std::string& option_49) {
  StockOptions options;
  options.stock_wording = option_5 == "Y";
  options.four_decimal_pricing = option_47 == "1";
  options.agent_pricing = option_49 == "1";
  options.unit_layout = option_47 != "N" || options.agent_pricing;
  return options;
}

}  // namespace books
