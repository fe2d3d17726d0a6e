#include "stock/stock_settings.h"

namespace books {

Outcome<StockSettings> StockSettingsOf(const SessionContext& session) {
  StockSettings settings;
  const Outcome<ValuationMethod> method =
      ParseValuationMethod(session.valuation);
  if (!method.ok())
    return RefusedWith("The session's " + method.reason() + ".");
  settings.valuation = method.value();
  if (session.negative_stock != "" && session.negative_stock != "yes" &&
      session.negative_stock != "no")
    return RefusedWith("The session's negative_stock must be yes or no.");
  settings.negative_stock = session.negative_stock == "yes";
  return settings;
}

}  // namespace books
