// The stock settings of the session beyond the installation options: how
// stock is valued and whether issues may take it below 0. A session
// without them keeps standard cost and refuses negative stock, as a
// company made before they were there worked.
#pragma once

#include "base/outcome.h"
#include "library/session_context.h"
#include "stock/valuation.h"

namespace books {

struct StockSettings {
  ValuationMethod valuation = ValuationMethod::kStandard;
  bool negative_stock = false;
};

Outcome<StockSettings> StockSettingsOf(const SessionContext& session);

}  // namespace books
