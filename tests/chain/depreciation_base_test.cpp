// The base that an asset group is depreciated on: the balances of its
// value, acquisitions and disposals accounts as they stand after the
// closing values are posted, and never its depreciation account.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/chain/chain_books.h"
#include "tests/chain/chain_keys.h"

namespace books::testing {
namespace {

using namespace company;

struct BaseCase {
  std::string name;
  std::vector<std::pair<int, double>> balances;  // of the motor group
  std::vector<ClosingEntry> closing;
  double depreciation = 0;  // posted to the depreciation account
};

void PrintTo(const BaseCase& c, std::ostream* out) { *out << c.name; }

class DepreciationBase : public ::testing::TestWithParam<BaseCase> {};

// A year to the day (365 days) at 10 %: a tenth of the base.
TEST_P(DepreciationBase, IsTheGroupsFirstThreeBalancesAfterTheClosingValues) {
  const BaseCase& c = GetParam();
  Harness h;
  ChainBooks books = SmallCompany(h);
  books.ZeroBalances();
  for (const auto& [account, balance] : c.balances)
    books.Balance(account, balance);
  books.Rate(kMotorRate, 10).Rate(kEquipmentValue + 3, 10).Write();
  const double rate_account_before = books.Account(kMotorRate).balance;
  h.registry.Register(LGTRADE, LandAndEndSession);
  ProductionKeys keys;
  keys.start = "150386";
  keys.closing = c.closing;
  keys.after = "";
  ASSERT_EQ(h.Run("LGACCPRD", Keys(keys)).status, 0);
  EXPECT_DOUBLE_EQ(books.Account(kMotorRate).balance - rate_account_before,
                   c.depreciation);
  EXPECT_DOUBLE_EQ(books.Account(kDepreciation).balance, -c.depreciation);
}

INSTANTIATE_TEST_SUITE_P(
    Groups, DepreciationBase,
    ::testing::Values(
        BaseCase{"ValueAlone", {{kMotorValue, 1000}}, {}, -100},
        BaseCase{"WithAcquisitions",
                 {{kMotorValue, 1000}, {kMotorValue + 1, 500}},
                 {},
                 -150},
        BaseCase{"LessDisposals",
                 {{kMotorValue, 1000}, {kMotorValue + 2, -200}},
                 {},
                 -80},
        // Depreciation of earlier years is not depreciated again.
        BaseCase{"NotItsDepreciationAccount",
                 {{kMotorValue, 1000}, {kMotorRate, -300}},
                 {},
                 -100},
        // An accrual posted to the acquisitions account counts.
        BaseCase{"AfterTheClosingValues",
                 {{kMotorValue, 1000}},
                 {{4, std::to_string(kMotorValue + 1), "300"}},
                 -130},
        BaseCase{"ACreditBaseGivesADebit", {{kMotorValue, -1000}}, {}, 100}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace books::testing
