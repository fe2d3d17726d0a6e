// The first question of the stock reports (INVALUE, INPRICE and INAGENT):
// every category or one, on row 8 under the standard header.
#pragma once

#include <optional>

#include "library/context.h"
#include "stock/stock_file.h"

namespace books {

// -1 for all categories ("A"), or the index of the one named "CAT:code";
// nothing for "E" or "C". Any other answer is refused and asked again.
std::optional<int> AskStockCategory(Context& context,
                                    const StockCategoryTable& categories);

}  // namespace books
