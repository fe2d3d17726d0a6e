/*
 * Holds the fixed table of closing items and pairs the account chosen for an item with the contra
 * account that takes the other leg. CheckItemEntries tells whether the chart can take an item at
 * all, and ContraAccount then works out the contra for one chosen account. Both get the category
 * code from ContraCategory, so the choice between BA and BB falls the same way in each.
 */
#include "accountsproduction/closing_items.h"

#include <algorithm>
#include <array>

namespace books {

namespace {

const std::array<ClosingItem, kClosingItemCount>& Items() {
  static const std::array<ClosingItem, kClosingItemCount> items = {{
      {1, "1:   Trading Stocks", "TRADING STOCK", 9, "XA", true},
      {2, "2:   Consumable Stocks", "CONSUMABLE STOCK", 11, "CA", false},
      {3, "3:   Work In Progress", "WORK IN PROGRESS", 13, "", true},
      {4, "4:   Accrued Expenses", "ACCRUED EXPENSE", 15, "", true},
      {5, "5:   Pre-paid Expenses", "PREPAID EXPENSE", 17, "", false},
  }};
  return items;
}

// In item order, to match Items(); ContraCategory may put BB in place of the first entry.
const std::array<const char*, kClosingItemCount> kContraCategories = {
    "BA", "XB", "AA", "GB", "FB"};

}  // namespace

// The caller must pass 1 to 5, as the number becomes an index with no check.
const ClosingItem& ClosingItemNumber(int item) {
  return Items()[static_cast<std::size_t>(item - 1)];
}

std::string ContraCategory(const NominalLedger& ledger, int item) {
  if (item == 1 && ledger.FindCategory("BA").first_account == 0) return "BB";
  return kContraCategories[static_cast<std::size_t>(item - 1)];
}

Outcome<void> CheckItemEntries(const NominalLedger& ledger, int account_count,
                               int item) {
  const ClosingItem& closing = ClosingItemNumber(item);
  if (item == 3) {
    const int wip = ledger.FindCategory("ZA").first_account;
    if (wip < 1 || wip > account_count)
      return RefusedWith(
          "The chart of accounts has no WORK IN PROGRESS account (ZA)");
  }
  const std::string contra = ContraCategory(ledger, item);
  const int first = ledger.FindCategory(contra).first_account;
  if (first < 1 || first > account_count) {
    const std::string codes = item == 1 ? "BA or BB" : contra;
    return RefusedWith("The chart of accounts has no " + codes +
                       " account to take " + closing.type_name + " entries");
  }
  return {};
}

Outcome<int> ContraAccount(const NominalLedger& ledger, int account_count,
                           int item, int chosen) {
  const std::string code = ContraCategory(ledger, item);
  const CategoryRange contra = ledger.FindCategory(code);
  int account = 0;
  if (contra.first_account == contra.last_account) {
    account = contra.first_account;
  } else {
    // The place within the chosen account's own category is carried over: with own accounts from
    // 40 and contra accounts 60 to 65, account 43 gives 60 + 3 = 63. With no own category found,
    // account stays 0 and is refused below.
    const CategoryRange own =
        ledger.FindCategory(ledger.Categories().CategoryOf(chosen));
    if (own.first_account > 0)
      account = contra.first_account + (chosen - own.first_account);
  }
  const int low = contra.first_account;
  // Keeps the range at least one account wide when the last account is lower than the first.
  const int high = std::max(contra.first_account, contra.last_account);
  if (account < 1 || account > account_count || account < low || account > high)
    return RefusedWith("Account " + std::to_string(chosen) +
                       " has no matching " + code + " account for " +
                       ClosingItemNumber(item).type_name);
  // Its adjustment would post to the one account both ways: nothing.
  if (account == chosen)
    return RefusedWith("Account " + std::to_string(chosen) + " is the " + code +
                       " account itself; give the account the " +
                       ClosingItemNumber(item).type_name + " is for");
  return account;
}

}  // namespace books
