// The stock settings of the session beyond the installation options: how
// stock is valued, whether issues may take it below 0, and whether the
// movement runs post their value to the nominal ledger. A session without
// them keeps standard cost, refuses negative stock and leaves the ledger
// alone, as a company made before they were there worked.
#pragma once

#include "base/outcome.h"
#include "library/session_context.h"
#include "stock/valuation.h"

namespace books {

// The nominal accounts a movement run posts to where stock is joined to
// the ledger: the stock account against what a receipt is owed to
// (purchases, or goods received not invoiced), the cost of sales for an
// issue, and a stock difference account for a count.
struct StockLedgerAccounts {
  int stock = 0;
  int received = 0;
  int cost_of_sales = 0;
  int difference = 0;
};

struct StockSettings {
  ValuationMethod valuation = ValuationMethod::kStandard;
  bool negative_stock = false;
  bool joined_to_ledger = false;
  StockLedgerAccounts accounts;  // when joined
};

Outcome<StockSettings> StockSettingsOf(const SessionContext& session);

// Refuses an account of the join beyond the chart's `account_count`
// accounts, naming its setting.
Outcome<void> CheckLedgerAccounts(const StockLedgerAccounts& accounts,
                                  int account_count);

}  // namespace books
