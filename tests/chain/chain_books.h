// A small company's nominal ledger for the accounts production tests: a
// chart of categories, the account file and the posting file written in
// their stored layouts into the harness folder, and read back after a run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/kit/harness.h"
#include "tests/kit/ledger_records.h"

namespace books::testing {

class ChainBooks {
 public:
  ChainBooks(Harness& harness, int account_count);

  // A category of the chart; `owns` gives its code to the accounts of its
  // range (those that have none yet).
  ChainBooks& Category(const std::string& code, int first, int last,
                       bool owns = true);
  // Takes the category out of the chart (the accounts keep their codes).
  ChainBooks& Drop(const std::string& code);
  ChainBooks& Balance(int account, double balance, float rate = 0);
  ChainBooks& Rate(int account, float rate);
  // A posting from before the chain ran, linked into the account's chain.
  ChainBooks& Post(int account, double amount, const std::string& reference);

  // Writes the three files into the harness folder.
  void Write() const;

  // Read back from the files.
  StoredAccount Account(int n) const;
  StoredPosting Posting(int r) const;
  std::int16_t LastRecord() const;
  std::vector<std::uint8_t> AccountBytes() const;
  std::vector<std::uint8_t> PostingBytes() const;
  std::string Path(const std::string& name) const;

  std::vector<StoredAccount>& accounts() { return accounts_; }
  // Every account's balance and brought-forward balance set to 0.
  ChainBooks& ZeroBalances();

 private:
  Harness& harness_;
  std::vector<ChartEntry> categories_;
  std::vector<StoredAccount> accounts_;  // account n at [n - 1]
  std::vector<std::string> codes_;       // account n's own category code
  std::vector<StoredPosting> postings_;  // record r at [r - 2]
};

// The test company: trading, profit and loss, two asset groups, goodwill,
// stocks and balance sheet accounts, in balance. With `partners` > 0 the
// chart gains a "JE" group of 5 accounts per partner after account 40.
struct CompanyLayout {
  int partners = 0;
};
int CompanyAccountCount(const CompanyLayout& layout);
ChainBooks SmallCompany(Harness& harness, const CompanyLayout& layout = {});

// Account numbers of the test company.
namespace company {
inline constexpr int kSales = 1;
inline constexpr int kPurchases = 3;
inline constexpr int kWages = 5;
inline constexpr int kConsumables = 6;
inline constexpr int kRent = 7;
inline constexpr int kOtherIncome = 8;
inline constexpr int kAdmin = 9;
inline constexpr int kDepreciation = 11;
inline constexpr int kMotorValue = 12;  // group 12..15
inline constexpr int kMotorRate = 15;
inline constexpr int kEquipmentValue = 16;  // group 16..19
inline constexpr int kGoodwill = 20;        // 20..22
inline constexpr int kTradingStock = 23;    // 23..24
inline constexpr int kConsumableStock = 25;
inline constexpr int kWorkInProgress = 26;
inline constexpr int kDebtors = 27;
inline constexpr int kPrepayments = 28;
inline constexpr int kVat = 29;
inline constexpr int kBank = 30;
inline constexpr int kCreditors = 31;
inline constexpr int kAccruals = 32;
inline constexpr int kShareCapital = 33;
inline constexpr int kReserves = 34;
inline constexpr int kTradingResult = 35;
inline constexpr int kTax = 36;
inline constexpr int kLastOwn = 40;
// Partner p (from 1): the first account of the partner's "JE" group.
inline int Partner(int p) { return 41 + 5 * (p - 1); }
}  // namespace company

// A stand-in for the chain's next program: the run as it stands reaches the
// folder, work file and all (as a landing on the way leaves it), and the
// session ends there.
void LandAndEndSession(Context& context);

// The printed lines without trailing blanks.
std::vector<std::string> Trimmed(const std::vector<std::string>& lines);
// The printed lines between the line holding `from` and the next line
// holding `to` (both included); empty when `from` is not printed.
std::vector<std::string> Section(const std::vector<std::string>& lines,
                                 const std::string& from,
                                 const std::string& to);
// The first line whose text at `column` is `caption` followed by two
// blanks, or "" when none.
std::string LineAt(const std::vector<std::string>& lines, int column,
                   const std::string& caption);
// `width` characters of `line` from `column` (blank-padded).
std::string Columns(const std::string& line, int column, int width);

}  // namespace books::testing
