// The five closing items of the year end (stocks, work in progress,
// accruals, prepayments) and how each finds its contra account.
#pragma once

#include <string>

#include "base/outcome.h"
#include "nominal/nominal_ledger.h"

namespace books {

inline constexpr int kClosingItemCount = 5;

struct ClosingItem {
  int number = 0;
  std::string menu_text;
  std::string type_name;  // in the list and in messages
  int row = 0;            // screen row of the item's first entry
  // Category the chosen account must have; empty: any existing account
  // (item 3 takes the work-in-progress account itself).
  std::string required_category;
  bool chosen_is_debit = true;
};

// Item 1 to 5.
const ClosingItem& ClosingItemNumber(int item);

// Category of the item's contra accounts: "BA" for trading stocks, or "BB"
// when the chart has no "BA" account.
std::string ContraCategory(const NominalLedger& ledger, int item);

// Whether entries of the item can be made with this chart; refused, saying
// what is missing (its contra category, or for work in progress the "ZA"
// account), when they cannot.
Outcome<void> CheckItemEntries(const NominalLedger& ledger, int account_count,
                               int item);

// The contra account of `chosen`: the contra category's only account, or
// the account at the same place in the contra category as `chosen` holds in
// its own category. An account outside the contra category (or outside the
// ledger) is no contra account, and nor is `chosen` itself (an adjustment
// between an account and itself posts nothing): refused, saying so.
Outcome<int> ContraAccount(const NominalLedger& ledger, int account_count,
                           int item, int chosen);

}  // namespace books
