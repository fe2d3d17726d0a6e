// The account category file and the two tables read from it: the
// categories (code, description, range of accounts) in file order, and the
// category code of every account.
#pragma once

#include <string>
#include <vector>

#include "library/context.h"
#include "base/outcome.h"
#include "nominal/ledger.h"

namespace books {

// account_count within 1..kMaxAccounts; the programs that do not load the
// categories check it before they open anything.
Outcome<void> CheckAccountCount(const SessionContext& session);

class AccountCategories {
 public:
  explicit AccountCategories(Context& context) : context_(context) {}

  // Reads the account category file whole (it is not left open on
  // `handle`). Not ok, with a message naming the file and the fault, for a
  // missing file, a file that ends before the C entries and N codes, more
  // than kMaxLedgerCategories categories, a count or account number that
  // is not a whole number, or an account_count outside 1..kMaxAccounts; the
  // tables are then left as they were. Unquoted values lose their trailing
  // blanks.
  Outcome<void> LoadCategories(int handle);
  CategoryRange FindCategory(const std::string& code) const;
  AccountCheck CheckAccountNumber(const std::string& text) const;
  // The category code of account n; empty for an account beyond the table.
  std::string CategoryOf(int n) const;

  // Slots 1..C at [0..C-1].
  const std::vector<Category>& categories() const { return categories_; }
  // Account n at [n-1].
  const std::vector<std::string>& account_category() const {
    return account_category_;
  }
  std::string ChartFilePath() const;

 private:
  Context& context_;
  std::vector<Category> categories_;
  std::vector<std::string> account_category_;
};

}  // namespace books
