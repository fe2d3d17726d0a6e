// INMOVE: stock movements. The operator enters a run of receipts, issues
// and stock count adjustments, one item at a time, seeing the stock on
// hand before and after each; at the end of the run they are saved whole
// (books/movement_save.h) and the movement report is printed.
#pragma once

#include "library/context.h"

namespace books {

void RunStockMovementProgram(Context& context);

}  // namespace books
