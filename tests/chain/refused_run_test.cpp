// A run of the chain refused on its way (here LGTRADE finds the chart of
// accounts spoilt under it) lands nothing of what it held, in either mode:
// the books, the folder and the paper are as before it, and once the chart
// is mended the same run gives the accounts of a run never refused.
#include <gtest/gtest.h>

#include <string>

#include "storage/text_file.h"
#include "tests/chain/chain_books.h"
#include "tests/chain/chain_keys.h"
#include "trading/trading_account.h"

namespace books::testing {
namespace {

using namespace company;

struct Stored {
  std::vector<std::uint8_t> accounts;
  std::vector<std::uint8_t> postings;
  std::string close_record;
  bool operator==(const Stored&) const = default;
};

Stored StoredOf(const ChainBooks& books) {
  return {books.AccountBytes(), books.PostingBytes(),
          ReadTextFile(books.Path("FYECLOSE")).value_or("")};
}

ChainBooks Company(Harness& h) {
  ChainBooks books = SmallCompany(h);
  books.Post(kBank, 100, "CHQ 1").Post(kSales, -100, "INV 1");
  books.Write();
  return books;
}

std::string RunKeys(const std::string& mode, const std::string& after) {
  ProductionKeys keys;
  keys.mode = mode;
  keys.closing = kStockAndAccrual;
  keys.depreciation = "1\r30\rE\r";
  keys.after = after;
  return Keys(keys);
}

class RunRefusedOnTheWay : public ::testing::TestWithParam<std::string> {};

TEST_P(RunRefusedOnTheWay, LandsNothingAndTheSameRunThenGivesOneRunsAccounts) {
  const std::string mode = GetParam();
  Harness clean;
  ChainBooks clean_books = Company(clean);
  ASSERT_EQ(clean.Run("LGACCPRD", RunKeys(mode, "E\rE\r")).status, 0);

  Harness h;
  ChainBooks books = Company(h);
  const std::string chart = h.Dir().File(h.session.chart_file_name);
  const std::string chart_bytes = ReadBytes(chart);
  const Stored before = StoredOf(books);
  h.registry.Register(LGTRADE, [&chart](Context& context) {
    WriteBytes(chart, "spoilt");
    TradingAccount(context);
  });
  // A key for the refusal, then out through the menus.
  ASSERT_EQ(h.Run("LGACCPRD", RunKeys(mode, " E\rE\r")).status, 0);
  ASSERT_EQ(h.LogEvents("refused").size(), 1u);
  const Stored after = StoredOf(books);
  // A draft lands the amended rate at its screen, with the run so far and
  // its work file, to be put back by the next start; a final run nothing.
  if (mode == "F") {
    EXPECT_EQ(after, before);
    EXPECT_FALSE(FileExists(books.Path("FYETRANS")));
    EXPECT_EQ(h.Printed(), "");
  } else {
    EXPECT_TRUE(FileExists(books.Path("FYETRANS")));
    EXPECT_EQ(h.Printed().find("TRADING ACCOUNT"), std::string::npos);
  }

  WriteBytes(chart, chart_bytes);
  h.registry.Register(LGTRADE, TradingAccount);
  const std::string settle = mode == "F" ? "" : "R\r";
  ASSERT_EQ(h.Run("LGACCPRD", settle + RunKeys(mode, "E\rE\r")).status, 0);
  EXPECT_EQ(StoredOf(books), StoredOf(clean_books));
  EXPECT_FALSE(FileExists(books.Path("FYETRANS")));
}

INSTANTIATE_TEST_SUITE_P(Modes, RunRefusedOnTheWay, ::testing::Values("D", "F"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace books::testing
