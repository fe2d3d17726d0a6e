// LGTRADE and LGPROFIT on charts that lack categories they look up, and
// LGPROFIT with more partners than one printed page of appropriation holds.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/chain/chain_books.h"
#include "tests/chain/statement_start.h"

namespace books::testing {
namespace {

using namespace company;

const std::string kPartnership = std::string(23, 'N') + "Y";

// Runs `program` on its own over the books as they are.
std::vector<std::string> RunOnItsOwn(Harness& h, ChainBooks& books,
                                     const std::string& program,
                                     const std::string& next) {
  books.Write();
  PrepareStatement(h, program, {next});
  const SessionResult result = h.Run("STATEMENT", "");
  EXPECT_EQ(result.status, 0) << result.message;
  return Trimmed(h.PrintedLines());
}

TEST(ChartGaps, TradingAccountSkipsWhatTheChartLacks) {
  Harness h;
  ChainBooks books = SmallCompany(h);
  books.Drop("ZD").Drop("BA").Drop("AC").Write();
  const std::vector<std::uint8_t> accounts = books.AccountBytes();
  const std::vector<std::string> lines =
      RunOnItsOwn(h, books, "LGTRADE", "LGPROFIT");
  // Without a collector nothing is closed; the statement still prints.
  EXPECT_EQ(books.LastRecord(), 1);
  EXPECT_EQ(books.AccountBytes(), accounts);
  EXPECT_NE(LineAt(lines, 6, "TURNOVER"), "");
  EXPECT_EQ(LineAt(lines, 6, "COST OF SALES"), "");
  EXPECT_EQ(LineAt(lines, 12, "COMMISSION RECEIVED"), "");
  EXPECT_NE(LineAt(lines, 6, "TRADING PROFIT (LOSS)"), "");
}

TEST(ChartGaps, ProfitAndLossWithoutResultOrReservesPostsNothing) {
  Harness h;
  ChainBooks books = SmallCompany(h);
  books.Drop("ZD").Drop("ZC");
  const std::vector<std::string> lines =
      RunOnItsOwn(h, books, "LGPROFIT", "LGBALSHT");
  EXPECT_EQ(books.LastRecord(), 1);
  EXPECT_EQ(Columns(LineAt(lines, 6, "TRADING PROFIT (LOSS)"), 65, 10),
            "      0.00");
  EXPECT_EQ(Columns(LineAt(lines, 12, "ADMINISTRATION"), 50, 13),
            "    400.00   ");
}

TEST(ManyPartners, EveryPartnerSharesAndTheAccountStartsItsOwnPage) {
  Harness h;
  h.session.installation_options = kPartnership;
  ChainBooks books = SmallCompany(h, CompanyLayout{30});
  books.ZeroBalances().Balance(kTradingResult, -1000);
  for (int p = 1; p <= 29; ++p) books.Rate(Partner(p), 3);
  books.Rate(Partner(30), 13);
  const std::vector<std::string> lines =
      RunOnItsOwn(h, books, "LGPROFIT", "LGBALSHT");
  double shared = 0;
  for (int p = 1; p <= 30; ++p) {
    const std::string name = "PARTNER " + std::to_string(p);
    EXPECT_EQ(Columns(LineAt(lines, 6, name), 65, 10),
              p < 30 ? "     30.00" : "    130.00")
        << name;
    shared += books.Account(Partner(p)).balance;
  }
  EXPECT_DOUBLE_EQ(shared, -1000);
  EXPECT_NEAR(books.Account(kReserves).balance, 0, 1e-9);
  // 30 partners and 5 more lines do not fit on the first page.
  const auto title =
      std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.ends_with(" APPROPRIATION ACCOUNT") &&
               line.find("TOTAL") == std::string::npos;
      });
  ASSERT_NE(title, lines.end());
  const auto page_two =
      std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("PAGE 2") != std::string::npos;
      });
  ASSERT_NE(page_two, lines.end());
  EXPECT_EQ(title - page_two, 3);
  for (const auto& l : lines)
    std::cerr << l << "\n";  // the page title and a blank line between
}

}  // namespace
}  // namespace books::testing
