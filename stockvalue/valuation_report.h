// The printed valuation: per category its title, an item line each
// (item, description, quantity, unit, cost value, selling value and the
// flags for stock below its minimum or above its maximum) and the
// category's totals; the grand totals at the end.
#pragma once

#include "library/context.h"
#include "stock/stock_options.h"
#include "stock/stock_valuation.h"

namespace books {

// "STOCK VALUATION" or "PRODUCT VALUATION".
std::string ValuationTitle(const StockOptions& options);

void PrintValuation(Context& context, const StockOptions& options,
                    const StockValuation& valuation);

}  // namespace books
