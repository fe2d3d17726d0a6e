// The movement report a saved run prints: the company, the date and the
// title "STOCK MOVEMENTS" (product wording: "PRODUCT MOVEMENTS") at the
// head of each page, one line per movement (item, kind, reference, date,
// quantity, unit cost, value, stock after) and the run's totals.
#pragma once

#include "library/context.h"
#include "stock/movement_run.h"

namespace books {

// "STOCK MOVEMENTS" or "PRODUCT MOVEMENTS".
std::string MovementReportTitle(const StockOptions& options);

void PrintMovementReport(Context& context, const MovementBooks& books,
                         const SavedRun& run);

}  // namespace books
