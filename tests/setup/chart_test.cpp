// The standard chart: every category the nominal programs look up has a
// sound range, and every account lands on exactly one line of the year-end
// statements, so that a balanced ledger gives a balanced balance sheet.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "setup/chart_of_accounts.h"

namespace books::testing {
namespace {

struct Kind {
  const char* label;
  BusinessKind kind;
};
const Kind kKinds[] = {{"company", BusinessKind::kCompany},
                       {"partnership", BusinessKind::kPartnership}};

// Categories the trading and profit and loss programs close: every
// account of their range ends at 0.
const std::vector<std::string> kClosed = {
    "AA", "BA", "AC", "AB", "BB", "CA", "CB", "BC", "ZD", "ZE", "ZF", "LA",
    "LB", "LC", "LD", "CC", "CD", "CE", "ZH", "KF", "ZJ", "ZK", "LG"};
// Categories the balance sheet adds up, whole ranges.
const std::vector<std::string> kBalanceSheet = {
    "D",  "EA", "EB", "EC", "ED", "X",  "ZA", "FA", "FB", "FC",
    "FD", "FE", "FZ", "GA", "GC", "GB", "GD", "GZ", "LK", "LE",
    "LF", "KF", "KE", "ZG", "ZC", "KD", "KH", "KG", "ZB", "KZ"};
const std::vector<std::string> kCompanyFunds = {"KA", "KC"};
// Partner-group sums: every fifth account from the category's first.
const std::vector<std::string> kPartnerGroups = {"JA", "JB", "JC", "JD", "JE"};
// Looked up for other purposes only (ranges inside the ones above).
const std::vector<std::string> kGroupings = {"DA", "DD", "XA", "XB"};

TEST(StandardChartTest, EveryCategoryIsSoundAndEveryAccountOnOneLine) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.label);
    const AccountChart chart = StandardChart(kind.kind);
    const int n = chart.AccountCount();
    ASSERT_GT(n, 0);
    ASSERT_LE(n, 500);
    ASSERT_LE(chart.categories.size(), 99u);
    const bool partnership = kind.kind == BusinessKind::kPartnership;
    std::set<std::string> looked_up;
    for (const auto* list : {&kClosed, &kBalanceSheet, &kGroupings})
      looked_up.insert(list->begin(), list->end());
    for (const auto& code : partnership ? kPartnerGroups : kCompanyFunds)
      looked_up.insert(code);
    std::set<std::string> codes;
    for (const ChartCategory& category : chart.categories) {
      SCOPED_TRACE(category.code);
      EXPECT_TRUE(codes.insert(category.code).second) << "twice";
      EXPECT_TRUE(looked_up.count(category.code)) << "no program uses it";
      EXPECT_GE(category.first_account, 1);
      EXPECT_LE(category.first_account, category.last_account);
      EXPECT_LE(category.last_account, n);
    }
    // What a company or a partnership must have; the other kind's own
    // categories are absent, so that nothing posted there could fall off
    // the balance sheet.
    for (const auto& code : kCompanyFunds)
      EXPECT_EQ(chart.Find(code) != nullptr, !partnership) << code;
    for (const auto& code : kPartnerGroups)
      EXPECT_EQ(chart.Find(code) != nullptr, partnership) << code;
    for (const char* code :
         {"AA", "BA", "D",  "DA", "DD", "X",  "XA", "XB", "FB", "GB",
          "FD", "FC", "ZA", "ZB", "ZC", "ZD", "ZE", "EB", "KG", "KH"})
      EXPECT_TRUE(chart.Find(code)) << code;

    std::vector<int> closed(n + 1), shown(n + 1);
    auto claim = [&](std::vector<int>& count, const std::string& code,
                     int step) {
      const ChartCategory* category = chart.Find(code);
      if (!category) return;
      for (int a = category->first_account; a <= category->last_account;
           a += step)
        ++count[a];
    };
    for (const auto& code : kClosed) claim(closed, code, 1);
    for (const auto& code : kBalanceSheet) claim(shown, code, 1);
    for (const auto& code : partnership ? kPartnerGroups : kCompanyFunds)
      claim(shown, code, partnership ? kPartnerGroupSize : 1);
    for (int a = 1; a <= n; ++a) {
      SCOPED_TRACE("account " + std::to_string(a) + " " +
                   chart.accounts[a - 1].name);
      EXPECT_LE(closed[a], 1);
      // A closed account is 0 when the balance sheet is drawn up.
      if (closed[a] == 0) {
        EXPECT_EQ(shown[a], 1);
      }
    }
  }
}

TEST(StandardChartTest, AccountsNamesAndOwnCodes) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.label);
    const AccountChart chart = StandardChart(kind.kind);
    std::set<std::string> names;
    for (int a = 1; a <= chart.AccountCount(); ++a) {
      const ChartAccount& account = chart.accounts[a - 1];
      SCOPED_TRACE(account.name);
      EXPECT_FALSE(account.name.empty());
      EXPECT_LE(account.name.size(), 30u);
      EXPECT_TRUE(names.insert(account.name).second) << "name twice";
      const ChartCategory* own = chart.Find(account.code);
      ASSERT_TRUE(own) << account.code;
      EXPECT_EQ(account.code.size(), 2u) << "the most specific code";
      EXPECT_LE(own->first_account, a);
      EXPECT_GE(own->last_account, a);
    }
  }
}

TEST(StandardChartTest, GroupsAndContraCategoriesFitTheirPrograms) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.label);
    const AccountChart chart = StandardChart(kind.kind);
    auto size = [&](const char* code) {
      const ChartCategory* c = chart.Find(code);
      return c ? c->last_account - c->first_account + 1 : 0;
    };
    const ChartCategory& d = *chart.Find("D");
    const ChartCategory& da = *chart.Find("DA");
    const ChartCategory& dd = *chart.Find("DD");
    EXPECT_EQ(d.first_account, da.first_account);
    EXPECT_EQ(d.last_account, da.last_account);
    EXPECT_EQ(size("DA") % kAssetGroupSize, 0);
    EXPECT_EQ(dd.first_account, da.first_account + kAssetGroupSize - 1);
    EXPECT_EQ(dd.last_account, da.last_account);
    for (int g = da.first_account; g <= da.last_account; g += kAssetGroupSize) {
      for (int k = 0; k < kAssetGroupSize; ++k) {
        const ChartAccount& account = chart.accounts[g + k - 1];
        EXPECT_EQ(account.code, k == 3 ? "DD" : "DA") << account.name;
        EXPECT_EQ(account.rate > 0, k == 3) << account.name;
      }
    }
    // The stocks line covers the trading and consumable stocks exactly.
    const ChartCategory& x = *chart.Find("X");
    EXPECT_EQ(x.first_account, chart.Find("XA")->first_account);
    EXPECT_EQ(chart.Find("XB")->first_account,
              chart.Find("XA")->last_account + 1);
    EXPECT_EQ(x.last_account, chart.Find("XB")->last_account);
    // Closing values: each trading stock account has a purchases account
    // at the same place, every consumables account maps to the one
    // consumable stock account, accruals and prepayments have one account
    // each whatever account they are entered for.
    EXPECT_LE(size("XA"), size("BA"));
    EXPECT_EQ(size("XB"), 1);
    EXPECT_EQ(size("GB"), 1);
    EXPECT_EQ(size("FB"), 1);
    EXPECT_EQ(size("EB"), 3);  // at cost, acquisitions, disposals
    // Only the first account of these collects; one account each.
    for (const char* code : {"ZA", "ZC", "ZD", "ZE"}) EXPECT_EQ(size(code), 1);
    if (kind.kind == BusinessKind::kPartnership) {
      const ChartCategory& je = *chart.Find("JE");
      EXPECT_EQ((je.last_account - je.first_account + 1) % kPartnerGroupSize,
                0);
      const char* order[] = {"JE", "JA", "JB", "JC", "JD"};
      for (int k = 0; k < kPartnerGroupSize; ++k) {
        EXPECT_EQ(chart.Find(order[k])->first_account, je.first_account + k);
        EXPECT_EQ(chart.Find(order[k])->last_account, je.last_account);
      }
      double shares = 0;
      for (int g = je.first_account; g <= je.last_account;
           g += kPartnerGroupSize)
        shares += chart.accounts[g - 1].rate;
      EXPECT_EQ(shares, 100.0);
    }
  }
}

TEST(StandardChartTest, CategoryFileText) {
  AccountChart chart;
  chart.categories = {{"AA", "TURNOVER", 1, 2}, {"D", "FIXED ASSETS", 3, 3}};
  chart.accounts = {{"A", "AA", 0}, {"B", "AA", 0}, {"C", "DA", 0}};
  EXPECT_EQ(CategoryFileText(chart),
            "2\r\n\"AA\",\"TURNOVER\",1,2\r\n\"D\",\"FIXED ASSETS\",3,3\r\n"
            "\"AA\"\r\n\"AA\"\r\n\"DA\"\r\n");
}

}  // namespace
}  // namespace books::testing
