// A movement run of a company that joins stock to the ledger: the run's
// value is posted to the stock account and its contras in the same update
// as the stock files, shown under the movement report; a company that
// names an account its chart lacks is refused at the start, unchanged.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/kit/harness.h"
#include "tests/nominal/ledger_fixture.h"
#include "tests/posting/posting_keys.h"
#include "tests/stock/stock_fixture.h"

namespace books::testing {
namespace {

// Accounts 3 stock, 4 goods received, 5 cost of sales, 6 differences.
void JoinToLedger(Harness& h) {
  h.session.stock_ledger = "yes";
  h.session.stock_account = "3";
  h.session.stock_received_account = "4";
  h.session.stock_cost_of_sales_account = "5";
  h.session.stock_difference_account = "6";
}

void WriteStock(Harness& h) {
  h.session.installation_options = std::string(49, 'Y');
  ItemValues widget;
  widget.description = "WIDGET";
  widget.cost_price = 10;
  widget.unit_code = 1;
  ItemValues bolts;
  bolts.description = "BOLTS";
  bolts.current_stock = 20;
  bolts.cost_price = 0.5;
  bolts.unit_code = 1;
  WriteStockFixture(h, {{"A", 3, "HARDWARE", {{2, widget}, {3, bolts}}}});
}

std::string Line(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string line(80, ' ');
  for (const auto& [column, text] : parts)
    line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  return line;
}

// Receive 8 at 10 and 4 at 16, issue 10 at the average of 12, and count
// the bolts down from 20 to 18 at 0.50.
const std::string kRun =
    "A2\rR\rG1\r\r8\r10\r\r"
    "A2\rR\rG2\r\r4\r16\r\r"
    "A2\rI\rI1\r\r10\r"
    "A3\rA\rC1\r\r18\rBROKEN\r"
    "E\rE\r";

TEST(StockLedgerTest, ARunPostsItsValueByKindAndShowsThePostings) {
  Harness h;
  LedgerFiles ledger(h, 6);
  h.session.valuation = "average";
  JoinToLedger(h);
  WriteStock(h);
  const SessionResult run = h.Run("INMOVE", kRun + kLeaveSession);
  EXPECT_EQ(run.status, kExitOk) << run.message;

  struct Leg {
    int account;
    double balance;
  } legs[] = {{3, 144 - 120 - 1}, {4, -144}, {5, 120}, {6, 1}};
  for (const Leg& leg : legs)
    EXPECT_NEAR(ledger.Account(leg.account).balance, leg.balance, 1e-9)
        << "account " << leg.account;
  // Debit leg first, then its credit, by kind: receipts, issues, counts.
  const int expected_postings[][2] = {{3, 144},  {4, -144}, {5, 120},
                                      {3, -120}, {6, 1},    {3, -1}};
  EXPECT_EQ(ledger.Control().last_record, 7);
  for (int r = 2; r <= 7; ++r) {
    const StoredPosting posting = ledger.Posting(r);
    EXPECT_EQ(posting.reference, "MV1   ");
    EXPECT_EQ(posting.date, 870315.0f);
    EXPECT_EQ(posting.amount, expected_postings[r - 2][1]) << r;
  }
  EXPECT_EQ(ledger.Chain(3), (std::vector<int>{2, 5, 7}));
  EXPECT_EQ(ledger.Chain(6), (std::vector<int>{6}));

  const std::vector<std::string> printed = h.PrintedLines();
  const std::vector<std::string> tail(printed.end() - 8, printed.end());
  EXPECT_EQ(
      tail,
      (std::vector<std::string>{
          "",
          Line({{1, "Posted to the nominal ledger"},
                {31, "A/C"},
                {48, "Debit"},
                {58, "Credit"}}),
          Line({{15, "MV1"}, {22, "15.03.87"}, {35, "3"}, {43, "    144.00"}}),
          Line({{15, "MV1"}, {22, "15.03.87"}, {35, "4"}, {54, "    144.00"}}),
          Line({{15, "MV1"}, {22, "15.03.87"}, {35, "5"}, {43, "    120.00"}}),
          Line({{15, "MV1"}, {22, "15.03.87"}, {35, "3"}, {54, "    120.00"}}),
          Line({{15, "MV1"}, {22, "15.03.87"}, {35, "6"}, {43, "      1.00"}}),
          Line({{15, "MV1"}, {22, "15.03.87"}, {35, "3"}, {54, "      1.00"}}),
      }));
}

TEST(StockLedgerTest, ACompanyThatKeepsStockApartPostsNothing) {
  Harness h;
  LedgerFiles ledger(h, 6);
  WriteStock(h);
  const std::string accounts = ReadBytes(ledger.AccountPath());
  const std::string postings = ReadBytes(ledger.PostingPath());
  h.Run("INMOVE", kRun);
  EXPECT_TRUE(std::filesystem::exists(h.Dir().File("STKMOVE")));
  EXPECT_EQ(ReadBytes(ledger.AccountPath()), accounts);
  EXPECT_EQ(ReadBytes(ledger.PostingPath()), postings);
  for (const std::string& line : h.PrintedLines())
    EXPECT_EQ(line.find("nominal ledger"), std::string::npos);
}

TEST(StockLedgerTest, AnAccountTheChartLacksIsRefusedAtTheStart) {
  struct Case {
    const char* what;
    void (*change)(SessionContext&);
    const char* words;
  } cases[] = {
      {"beyond the chart",
       [](SessionContext& s) { s.stock_cost_of_sales_account = "7"; },
       "stock_cost_of_sales_account 7 is not in the chart"},
      {"not given", [](SessionContext& s) { s.stock_account = ""; },
       "no stock_account"},
      {"not a number",
       [](SessionContext& s) { s.stock_difference_account = "6A"; },
       "stock_difference_account must be an account number"},
  };
  for (const Case& c : cases) {
    Harness h;
    LedgerFiles ledger(h, 6);
    JoinToLedger(h);
    c.change(h.session);
    WriteStock(h);
    const std::string stock = ReadBytes(h.Dir().File("STOCK"));
    const std::string accounts = ReadBytes(ledger.AccountPath());
    // The keys end at the refusal's screen, which stays to be read.
    h.Run("INMOVE", "");
    EXPECT_NE(h.ScreenText().find(c.words), std::string::npos)
        << c.what << "\n"
        << h.ScreenText();
    EXPECT_EQ(ReadBytes(h.Dir().File("STOCK")), stock) << c.what;
    EXPECT_EQ(ReadBytes(ledger.AccountPath()), accounts) << c.what;
    EXPECT_FALSE(std::filesystem::exists(h.Dir().File("STKMOVE"))) << c.what;
  }
}

}  // namespace
}  // namespace books::testing
