// INVALUE: the stock valuation. The operator chooses all categories or
// one and the date to value at (today or a past date); the valuation is
// printed on report pages and its totals are shown on the screen. Nothing
// is changed.
#pragma once

#include "library/context.h"

namespace books {

void RunStockValuationProgram(Context& context);

}  // namespace books
