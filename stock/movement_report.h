// The movement report a saved run prints: the company, the date and the
// title "STOCK MOVEMENTS" (product wording: "PRODUCT MOVEMENTS") at the
// head of each page, one line per movement (item, kind, reference, date,
// quantity, unit cost, value, stock after) and the run's totals; where
// stock is joined to the ledger, the postings the run made under them.
#pragma once

#include <vector>

#include "library/context.h"
#include "stock/movement_postings.h"
#include "stock/movement_run.h"

namespace books {

// "STOCK MOVEMENTS" or "PRODUCT MOVEMENTS".
std::string MovementReportTitle(const StockOptions& options);

void PrintMovementReport(Context& context, const MovementBooks& books,
                         const SavedRun& run,
                         const std::vector<StockPosting>& postings = {});

}  // namespace books
