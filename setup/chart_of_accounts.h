// The standard chart of accounts a new company starts with: the category
// table (code, description, range of account numbers) and the accounts
// with their names, category codes and percentages, laid out so that every
// category the nominal programs look up has a sound range.
#pragma once

#include <string>
#include <vector>

namespace books {

enum class BusinessKind { kCompany, kPartnership };

struct ChartCategory {
  std::string code;
  std::string description;
  int first_account = 0;
  int last_account = 0;
};

struct ChartAccount {
  std::string name;  // at most 30 characters
  std::string code;  // the account's own category
  float rate = 0;    // depreciation or profit-share percentage
};

struct AccountChart {
  std::vector<ChartCategory> categories;  // in file order
  std::vector<ChartAccount> accounts;     // account n at [n - 1]

  int AccountCount() const { return static_cast<int>(accounts.size()); }
  // The entry with this code, or nullptr.
  const ChartCategory* Find(const std::string& code) const;
  // The number of the first account named `name`, or 0.
  int AccountNamed(const std::string& name) const;
};

// Fixed asset groups hold 4 accounts (written down value, acquisitions,
// disposals, depreciation); partner groups 5 (profit share, capital,
// current account, drawings, salary and interest).
inline constexpr int kAssetGroupSize = 4;
inline constexpr int kPartnerGroupSize = 5;
inline constexpr int kStandardPartners = 4;

AccountChart StandardChart(BusinessKind kind);

// The account category file: the count, one line per category entry, one
// line per account's code.
std::string CategoryFileText(const AccountChart& chart);

}  // namespace books
