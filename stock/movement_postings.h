// What a movement run posts to the nominal ledger where stock is joined
// to it: for each date and kind of movement in the run, the net change of
// the stock's value between the stock account and the account the kind
// is owed to (a receipt's to what receipts are credited to, an issue's to
// the cost of sales, a count's to the stock differences). One pair of
// postings a date and kind keeps the ledger readable beside the movement
// report, which lists the movements behind each.
#pragma once

#include <string>
#include <vector>

#include "stock/movement_run.h"
#include "stock/stock_settings.h"

namespace books {

struct StockPosting {
  int account = 0;
  float date = 0;
  std::string reference;  // "MV" and the run's number
  double amount = 0;      // above 0 a debit, below a credit; to the penny
};

// The debit leg of each pair first, then its credit leg; a date and kind
// whose value nets to nothing posts nothing.
std::vector<StockPosting> RunPostings(const SavedRun& run,
                                      const StockLedgerAccounts& accounts);

}  // namespace books
