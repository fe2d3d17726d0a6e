// The printed statements of the chain, each program run on its own over a
// ledger made for the case, checked line by line against its layout.
#include <gtest/gtest.h>

#include <utility>

#include "tests/chain/chain_books.h"
#include "tests/chain/statement_start.h"
#include "yearend/work_file.h"

namespace books::testing {
namespace {

using namespace company;

// A text expected at a column of the line that holds `caption` at
// `caption_column`.
struct Expect {
  int caption_column = 0;
  std::string caption;
  int column = 0;
  // Compared over its own length, so leading and trailing blanks are part of the check: "
  // 600.00-  " also demands the two blank places after the minus.
  std::string text;
};

// One ledger and what a statement must print from it. The last three constructor arguments may be
// left out, as the closing tests do, which look at the books themselves.
struct StatementCase {
  StatementCase(std::string n, std::vector<std::pair<int, double>> b,
                std::vector<Expect> e = {}, std::vector<std::string> a = {},
                std::string o = "")
      : name(std::move(n)),
        balances(std::move(b)),
        expected(std::move(e)),
        absent(std::move(a)),
        options(std::move(o)) {}
  std::string name;
  // Account number and signed balance: debits are positive, credits negative, so sales of 1000 are
  // given as -1000. An account not named here stands at zero in the run.
  std::vector<std::pair<int, double>> balances;
  std::vector<Expect> expected;
  std::vector<std::string> absent;  // captions not printed at all
  std::string options;              // installation options
};

void PrintTo(const StatementCase& c, std::ostream* out) { *out << c.name; }

std::vector<std::string> RunStatement(Harness& h, ChainBooks& books,
                                      const StatementCase& c,
                                      const std::string& program,
                                      const std::vector<std::string>& next) {
  // SmallCompany's opening balances go first; left in, they would add lines and change totals that
  // the cases work out from their own figures.
  books.ZeroBalances();
  for (const auto& [account, balance] : c.balances)
    books.Balance(account, balance);
  books.Write();
  // Overwrites what a test may have set in the session, so options take effect here just when they
  // are in the case.
  h.session.installation_options = c.options;
  PrepareStatement(h, program, next);
  const SessionResult result = h.Run("STATEMENT", "");
  EXPECT_EQ(result.status, 0) << result.message;
  return Trimmed(h.PrintedLines());
}

void CheckLines(const std::vector<std::string>& lines, const StatementCase& c) {
  for (const Expect& e : c.expected) {
    const std::string line = LineAt(lines, e.caption_column, e.caption);
    // A missing line ends CheckLines at once; the case's remaining expectations and its absent
    // captions are then not looked at.
    ASSERT_FALSE(line.empty()) << e.caption << " is not printed";
    EXPECT_EQ(Columns(line, e.column, static_cast<int>(e.text.size())), e.text)
        << line;
  }
  // A caption is looked for at any column of every line, so it must not be part of another one:
  // "BANK" would be found in "BANK OVERDRAFT", while "    BANK  " with its blanks is not.
  for (const std::string& caption : c.absent)
    for (const std::string& line : lines)
      EXPECT_EQ(line.find(caption), std::string::npos) << line;
}

// Trading account ------------------------------------------------------

class TradingLayout : public ::testing::TestWithParam<StatementCase> {};

TEST_P(TradingLayout, PrintsItsLines) {
  Harness h;
  ChainBooks books = SmallCompany(h);
  CheckLines(RunStatement(h, books, GetParam(), "LGTRADE", {"LGPROFIT"}),
             GetParam());
}

// Purchases come off turnover: 1000 - 600 = 400 gross, and 400 / 1000 gives the 40.00%. With no
// turnover there is nothing to divide by and the percentage stays blank inside its brackets; a
// gross loss (100 - 300) drops the brackets too. An expense in credit is marked "+", an income in
// debit "-". From ten million an amount gives up its second decimal to fit, 12345678.91 printing
// as 12345678.9, and from a hundred million SIZE ERROR stands in its place.
INSTANTIATE_TEST_SUITE_P(
    Cases, TradingLayout,
    ::testing::Values(
        StatementCase{"GrossProfitWithPercentage",
                      {{kSales, -1000}, {kPurchases, 600}},
                      {{6, "TURNOVER", 65, "   1000.00   "},
                       {6, "COST OF SALES", 65, "    600.00-  "},
                       {6, "GROSS PROFIT", 26, "(  40.00%  )"},
                       {6, "GROSS PROFIT", 65, "    400.00   "},
                       {6, "TRADING PROFIT (LOSS)", 64, "     400.00"}}},
        StatementCase{"NoCostOfSales",
                      {{kSales, -1000}},
                      {{6, "TURNOVER", 65, "   1000.00   "}},
                      {"COST OF SALES", "GROSS PROFIT"}},
        StatementCase{"TurnoverZeroLeavesThePercentageBlank",
                      {{kPurchases, -200}},
                      {{6, "GROSS PROFIT", 26, "(       %  )"}}},
        StatementCase{"GrossLossHasNoPercentage",
                      {{kSales, -100}, {kPurchases, 300}},
                      {{6, "GROSS PROFIT", 26, "          "},
                       {6, "GROSS PROFIT", 65, "    200.00-  "}}},
        StatementCase{"ExpenseCreditPlusIncomeDebitMinus",
                      {{kRent, -50}, {kOtherIncome, 70}},
                      {{12, "RENT", 50, "     50.00+  "},
                       {12, "COMMISSION RECEIVED", 50, "     70.00-  "}}},
        StatementCase{"LossInBrackets",
                      {{kSales, -100}, {kWages, 500}},
                      {{6, "TRADING PROFIT (LOSS)", 64, "(    400.00)"},
                       {12, "DIRECT WAGES", 50, "    500.00   "}}},
        StatementCase{"BalanceBelowACentIsLeftOut",
                      {{kRent, 0.004}, {kWages, 10}},
                      {{12, "DIRECT WAGES", 50, "     10.00   "}},
                      {"RENT"}},
        StatementCase{"AmountsFromTenMillionLoseTheirLastDecimal",
                      {{kSales, -12345678.91}},
                      {{6, "TURNOVER", 65, "12345678.9   "}}},
        StatementCase{"SizeErrorFromAHundredMillion",
                      {{kSales, -150000000}},
                      {{6, "TURNOVER", 65, "SIZE ERROR   "}}}));

// Sales of 1000 in credit and purchases of 600 in debit meet in the trading result as -1000 + 600
// = -400, a credit balance and so a profit. The 0.004 on rent has to be passed over.
TEST(TradingAccount, ClosesTradingAccountsIntoTheResult) {
  Harness h;
  ChainBooks books = SmallCompany(h);
  const StatementCase c{"",
                        {{kSales, -1000}, {kPurchases, 600}, {kRent, 0.004}}};
  RunStatement(h, books, c, "LGTRADE", {"LGPROFIT"});
  EXPECT_EQ(books.Account(kSales).balance, 0);
  EXPECT_EQ(books.Account(kPurchases).balance, 0);
  EXPECT_DOUBLE_EQ(books.Account(kTradingResult).balance, -400);
  // Below 0.01: neither printed nor posted.
  EXPECT_EQ(books.Account(kRent).first_posting, 0);
  // A closing writes a pair of postings, here records 2 and 3 for SALES, which is account 1. The
  // references are six characters long, so the blanks at the end count.
  EXPECT_EQ(books.Posting(2).reference, "AC 35 ");
  EXPECT_EQ(books.Posting(3).reference, "AC 1  ");
  // The posting file stands at record 1 when nothing is closed; two closings of two postings each
  // bring it to 1 + 2 * 2 = 5. Rent closed as well would make it 7.
  EXPECT_EQ(books.LastRecord(), 5);
}

// The closing of the statements draws its line at a penny: a balance of
// exactly 0.01 either way is printed and closed into the collector, one
// below it is neither.
struct PennyClosing {
  std::string name;
  std::string program;
  std::vector<std::string> next;
  int account = 0;
  // Takes the closed balance: the trading result for LGTRADE, the reserves for LGPROFIT.
  int collector = 0;
  double balance = 0;
  // Whether the balance is expected both on paper and in the collector; the two go together.
  bool closed = false;
};

void PrintTo(const PennyClosing& c, std::ostream* out) { *out << c.name; }

class ClosingAtAPenny : public ::testing::TestWithParam<PennyClosing> {};

TEST_P(ClosingAtAPenny, ClosesAPennyAndLeavesLess) {
  const PennyClosing& c = GetParam();
  Harness h;
  ChainBooks books = SmallCompany(h);
  const std::vector<std::string> lines =
      RunStatement(h, books, StatementCase{c.name, {{c.account, c.balance}}},
                   c.program, c.next);
  // The caption is searched for without the blanks that fill up the name. For a name of nothing
  // but blanks find_last_not_of gives npos, npos + 1 is 0 and the name becomes empty.
  std::string name = books.Account(c.account).name;
  name.erase(name.find_last_not_of(' ') + 1);
  EXPECT_EQ(!LineAt(lines, 12, name).empty(), c.closed) << name;
  EXPECT_DOUBLE_EQ(books.Account(c.account).balance, c.closed ? 0 : c.balance);
  // The collector starts at zero, so it holds exactly what was moved, with its sign: -0.01 in rent
  // becomes -0.01 in the trading result.
  EXPECT_DOUBLE_EQ(books.Account(c.collector).balance,
                   c.closed ? c.balance : 0);
  EXPECT_EQ(books.LastRecord(), c.closed ? 3 : 1);
}

const std::vector<std::string> kAfterTrading = {"LGPROFIT"};
const std::vector<std::string> kAfterProfit = {"LGBALSHT"};

// Both signs are tried at exactly 0.01, so a test that forgets the sign or leaves 0.01 itself out
// would show. The smaller balances are 0.009, which rounds to 0.01 at two decimals: closing by the
// rounded amount would take them in.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClosingAtAPenny,
    ::testing::Values(
        PennyClosing{"TradingDebitPenny", "LGTRADE", kAfterTrading, kRent,
                     kTradingResult, 0.01, true},
        PennyClosing{"TradingCreditPenny", "LGTRADE", kAfterTrading, kRent,
                     kTradingResult, -0.01, true},
        PennyClosing{"TradingBelowAPenny", "LGTRADE", kAfterTrading, kRent,
                     kTradingResult, -0.009, false},
        PennyClosing{"ProfitDebitPenny", "LGPROFIT", kAfterProfit, kAdmin,
                     kReserves, 0.01, true},
        PennyClosing{"ProfitCreditPenny", "LGPROFIT", kAfterProfit, kAdmin,
                     kReserves, -0.01, true},
        PennyClosing{"ProfitBelowAPenny", "LGPROFIT", kAfterProfit, kAdmin,
                     kReserves, 0.009, false}),
    [](const auto& info) { return info.param.name; });

// Profit and loss account ------------------------------------------------

class ProfitLayout : public ::testing::TestWithParam<StatementCase> {};

TEST_P(ProfitLayout, PrintsItsLines) {
  Harness h;
  ChainBooks books = SmallCompany(h, CompanyLayout{3});
  // The rates are percentages and add up to 100: 33.33 + 33.33 + 33.34. They are set for the
  // company cases too, which expect reserves and no shares.
  books.Rate(Partner(1), 33.33f).Rate(Partner(2), 33.33f);
  books.Rate(Partner(3), 33.34f);
  CheckLines(RunStatement(h, books, GetParam(), "LGPROFIT", {"LGBALSHT"}),
             GetParam());
}

// Installation options with Y in the 24th place and N before it. With them LGPROFIT shares the
// profit among the partners and LGBALSHT goes on to LGBALPTN.
const std::string kPartnership = std::string(23, 'N') + "Y";

// Company figures run down the page: 3000 - 500 = 2500, and with 1000 brought forward 3500; a loss
// of 1500 against reserves of 200 leaves (  1300.00). In a partnership the last partner takes what
// the others leave: of 10.00 the first two get 3.33 each and the third 3.34, though 33.34% alone
// would round to 3.33, so the shares add up to the whole. In this statement's inner column SIZE
// ERROR already comes at ten million.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfitLayout,
    ::testing::Values(
        StatementCase{
            "CompanyProfit",
            {{kTradingResult, -3000}, {kAdmin, 500}, {kReserves, -1000}},
            {{6, "TRADING PROFIT (LOSS)", 65, "   3000.00"},
             {12, "ADMINISTRATION", 50, "    500.00   "},
             {12, "        TOTAL", 50, "    500.00-  "},
             {6, "PROFIT/LOSS BEFORE TAXATION", 65, "   2500.00"},
             {6, "PROFIT/LOSS TO RESERVES", 65, "   2500.00"},
             {6, "RESERVES B/F", 65, "   1000.00"},
             {6, "RESERVES C/F", 65, "   3500.00"}},
            {"APPROPRIATION"}},
        StatementCase{
            "LossInBracketsOnEveryResultLine",
            {{kTradingResult, 1000}, {kAdmin, 500}, {kReserves, -200}},
            {{6, "TRADING PROFIT (LOSS)", 65, "(  1000.00)"},
             {6, "PROFIT/LOSS BEFORE TAXATION", 65, "(  1500.00)"},
             {6, "PROFIT/LOSS AFTER TAXATION", 65, "(  1500.00)"},
             {6, "PROFIT/LOSS TO RESERVES", 65, "(  1500.00)"},
             {6, "RESERVES B/F", 65, "    200.00 "},
             {6, "RESERVES C/F", 65, "(  1300.00)"}}},
        StatementCase{"ExpenseCreditPrintsPlus",
                      {{kAdmin, -40}},
                      {{12, "ADMINISTRATION", 50, "     40.00+  "},
                       {12, "        TOTAL", 50, "     40.00+  "}}},
        StatementCase{"TaxationBlock",
                      {{kTradingResult, -1000}, {kTax, 300}},
                      {{12, "CORPORATION TAX", 50, "    300.00   "},
                       {6, "PROFIT/LOSS AFTER TAXATION", 65, "    700.00"}}},
        StatementCase{"SizeErrorFromTenMillion",
                      {{kAdmin, 10000000}},
                      {{12, "ADMINISTRATION", 50, "SIZE ERROR   "}}},
        StatementCase{"PartnershipSharesAHundred",
                      {{kTradingResult, -100}},
                      {{6, "PROFIT FOR THE PERIOD", 65, "    100.00"},
                       {6, "PROFIT & LOSS B/F", 65, "      0.00"},
                       {6, "TOTAL TO APPROPRIATION ACCOUNT", 65, "    100.00"},
                       {6, "PARTNER 1", 65, "     33.33"},
                       {6, "PARTNER 2", 65, "     33.33"},
                       {6, "PARTNER 3", 65, "     33.34"}},
                      {"RESERVES B/F"},
                      kPartnership},
        StatementCase{"PartnershipSharesTen",
                      {{kTradingResult, -10}},
                      {{6, "PARTNER 1", 65, "      3.33"},
                       {6, "PARTNER 2", 65, "      3.33"},
                       {6, "PARTNER 3", 65, "      3.34"}},
                      {},
                      kPartnership},
        StatementCase{"PartnershipLossInBrackets",
                      {{kTradingResult, 30}},
                      {{6, "PARTNER 1", 65, "(    10.00)"},
                       {6, "PARTNER 3", 65, "(    10.00)"}},
                      {},
                      kPartnership}));

// The profit of 1000 and the 500 in reserves are shared together: 60% of 1500 is 900 and 40% is
// 600. Partner 2 has no rate and stands between the others, so a loop that stopped at it would
// miss partner 3.
TEST(ProfitAndLoss, SharesArePostedAndAPartnerAtNothingIsLeftOut) {
  Harness h;
  ChainBooks books = SmallCompany(h, CompanyLayout{3});
  books.Rate(Partner(1), 60).Rate(Partner(3), 40);
  const StatementCase c{"", {{kTradingResult, -1000}, {kReserves, -500}}};
  h.session.installation_options = kPartnership;
  // The options go into the case handed over, because RunStatement sets the session's options from
  // it.
  const std::vector<std::string> lines = Trimmed(RunStatement(
      h, books, StatementCase{c.name, c.balances, {}, {}, kPartnership},
      "LGPROFIT", {"LGBALSHT"}));
  EXPECT_EQ(LineAt(lines, 6, "PARTNER 2"), "");
  EXPECT_EQ(Columns(LineAt(lines, 6, "PARTNER 1"), 65, 10), "    900.00");
  EXPECT_DOUBLE_EQ(books.Account(Partner(1)).balance, -900);
  EXPECT_DOUBLE_EQ(books.Account(Partner(3)).balance, -600);
  EXPECT_EQ(books.Account(Partner(2)).first_posting, 0);
  // A tolerance here, since -1500 + 900 + 600 is summed in doubles from shares worked out by rate
  // and may miss zero by a rounding error.
  EXPECT_NEAR(books.Account(kReserves).balance, 0, 1e-9);
  // The number is read from the account, since other closings post to the same file and would move
  // a fixed one. The record after it is the other half of the pair.
  const int partner_posting = books.Account(Partner(1)).first_posting;
  EXPECT_EQ(books.Posting(partner_posting).reference, "EX P&L");
  EXPECT_EQ(books.Posting(partner_posting + 1).reference, "PS 41 ");
}

// Balance sheet ------------------------------------------------------------

class BalanceSheetLayout : public ::testing::TestWithParam<StatementCase> {};

TEST_P(BalanceSheetLayout, PrintsItsLines) {
  Harness h;
  ChainBooks books = SmallCompany(h, CompanyLayout{2});
  // Puts accounts 37, 38 and 39 in categories of their own. The cases lean on this: 37 is printed
  // as directors' loans, or as loan accounts in a partnership, and 38 is added to goodwill.
  books.Category("KG", 37, 37).Category("EC", 38, 38).Category("ED", 39, 39);
  CheckLines(
      RunStatement(h, books, GetParam(), "LGBALSHT", {"LGASSETS", "LGBALPTN"}),
      GetParam());
}

// In the first case assets of 5000 + 1000 - 500 = 5500 meet funds of 4000 + 1500. The sign of a
// balance picks its line: a bank in credit leaves the current assets for BANK OVERDRAFT, VAT is
// payable or reclaimable, reserves in debit are adverse. The overdrawn company has -500 - 80 =
// -580 of assets, shown with Dr, and its funds in brackets. In the partnership the -999 in the
// account after Partner 1's stays out of the capital accounts, which are 300 + 200 = 500.
INSTANTIATE_TEST_SUITE_P(
    Cases, BalanceSheetLayout,
    ::testing::Values(
        StatementCase{"InBalance",
                      {{kMotorValue, 5000},
                       {kBank, 1000},
                       {kCreditors, -500},
                       {kShareCapital, -4000},
                       {kReserves, -1500}},
                      {{6, "TANGIBLE ASSETS", 65, "   5000.00 "},
                       {12, "BANK", 50, "   1000.00 "},
                       {12, "CURRENT ASSETS", 50, "   1000.00 "},
                       {12, "CREDITORS", 50, "    500.00 "},
                       {12, "CURRENT LIABILITIES", 50, "    500.00 "},
                       {6, "NET CURRENT ASSETS/LIABILITIES", 65, "    500.00 "},
                       {6, "TOTAL ASSETS", 65, "   5500.00   "},
                       {6, "SHARE CAPITAL", 65, "   4000.00 "},
                       {6, "RESERVES", 65, "   1500.00 "},
                       {6, "SHAREHOLDERS FUNDS", 65, "   5500.00 "},
                       {6, "TOTAL FUNDS", 64, "    5500.00"}},
                      {"INVESTMENTS", "GOODWILL", "STOCKS", "BANK OVERDRAFT",
                       "RESERVES (ADVERSE)", "PARTNERSHIP"}},
        StatementCase{"OverdrawnBankAndVatPayable",
                      {{kBank, -500}, {kVat, -80}, {kShareCapital, 580}},
                      {{12, "BANK OVERDRAFT", 50, "    500.00 "},
                       {12, "VAT PAYABLE", 50, "     80.00 "},
                       {12, "CURRENT ASSETS", 50, "      0.00   "},
                       {6, "TOTAL ASSETS", 65, "    580.00 Dr"},
                       {6, "SHARE CAPITAL", 65, "    580.00-"},
                       {6, "TOTAL FUNDS", 64, "(    580.00)"}},
                      {"VAT RECLAIMABLE", "    BANK  "}},
        StatementCase{"VatReclaimable",
                      {{kVat, 80}, {kShareCapital, -80}},
                      {{12, "VAT RECLAIMABLE", 50, "     80.00 "}},
                      {"VAT PAYABLE", "CURRENT LIABILITIES"}},
        StatementCase{"AdverseReserves",
                      {{kReserves, 300}, {kShareCapital, -300}},
                      {{6, "RESERVES (ADVERSE)", 65, "    300.00 "}},
                      {"     RESERVES  "}},
        StatementCase{"GoodwillFromOneOfItsCategories",
                      {{kGoodwill, 700}, {38, 50}, {kShareCapital, -750}},
                      {{6, "GOODWILL", 65, "    750.00 "}}},
        StatementCase{"SizeErrorFromTenMillion",
                      {{kDebtors, 10000000}, {kShareCapital, -10000000}},
                      {{12, "DEBTORS", 50, "SIZE ERROR "}}},
        StatementCase{"PartnershipFunds",
                      {{kBank, 1000},
                       {Partner(1), -300},
                       {Partner(2), -200},
                       {Partner(1) + 1, -999},
                       {37, -100},
                       {kReserves, -400}},
                      {{6, "PARTNERSHIP CAPITAL ACCOUNTS", 65, "    500.00 "},
                       {6, "PARTNERSHIP LOAN ACCOUNTS", 65, "    100.00 "},
                       {6, "PARTNERSHIP FUNDS", 65, "    600.00 "},
                       {6, "RESERVES", 65, "    400.00 "}},
                      {"SHARE CAPITAL", "SHAREHOLDERS FUNDS", "DIRECTORS LOANS",
                       "CAPITAL RESERVES"},
                      kPartnership},
        StatementCase{"CompanyDirectorsLoans",
                      {{kBank, 100}, {37, -100}},
                      {{6, "DIRECTORS LOANS", 65, "    100.00 "}},
                      {"PARTNERSHIP"}}));

// No balances are needed: the options alone decide the way on. The last transfer in the log is the
// one LGBALSHT made, since its successor ends the session.
TEST(BalanceSheet, PartnershipGoesOnToItsOwnBalanceSheetProgram) {
  Harness h;
  ChainBooks books = SmallCompany(h);
  RunStatement(h, books, StatementCase{"", {}, {}, {}, kPartnership},
               "LGBALSHT", {"LGASSETS", "LGBALPTN"});
  EXPECT_EQ(h.LogEvents("transfer").back(), "transfer LGBALPTN");
}

// Schedule of assets ---------------------------------------------------------

class ScheduleLayout : public ::testing::TestWithParam<StatementCase> {};

// The final mode keeps the roll-in, so that it can be checked.
std::vector<std::string> RunSchedule(Harness& h, ChainBooks& books,
                                     const StatementCase& c) {
  h.session.accounts_mode = "FINAL";
  books.ZeroBalances();
  for (const auto& [account, balance] : c.balances)
    books.Balance(account, balance);
  books.Write();
  // The programs before LGASSETS do not run here, so a work file with default contents is put in
  // the folder before the start.
  WriteYearEndFile(h.platform().disk, h.session, YearEndFile{});
  PrepareStatement(h, "LGASSETS", {"LGMENU"});
  EXPECT_EQ(h.Run("STATEMENT", "").status, 0);
  return Trimmed(h.PrintedLines());
}

TEST(ScheduleOfAssets, RollsEachGroupIntoItsWrittenDownValue) {
  Harness h;
  ChainBooks books = SmallCompany(h);
  // A group is four accounts in a row: the value carried, then acquisitions, disposals and
  // depreciation, which the offsets + 1 to + 3 rely on.
  const int g = kMotorValue;
  const std::vector<std::string> lines = RunSchedule(
      h, books,
      StatementCase{"",
                    {{g, 1000},
                     {g + 1, 500},
                     {g + 2, -200},
                     {g + 3, -130},
                     // Nothing to carry: not printed, not rolled in.
                     {kEquipmentValue + 2, -50},
                     {kEquipmentValue + 3, -10}}});
  // The last figure is the sum of those above it: 1000 + 500 - 200 - 130 = 1170. Each line is two
  // adjacent literals that join into one string, so a comma between them would make two lines of
  // it.
  const std::vector<std::string> expected = {
      "    MOTOR VEHICLES                     Written Down Value          "
      "1000.00",
      "                                       Acquisitions                 "
      "500.00",
      "                                       Disposals                    "
      "200.00-",
      "                                       Depreciation                 "
      "130.00-",
      "                                                                "
      "----------",
      "                                                                   "
      "1170.00",
      "                                                                "
      "=========="};
  // The section runs from the caption to the double rule, both included, and is compared whole, so
  // an extra line in the group fails as well.
  const std::vector<std::string> section =
      Section(lines, "MOTOR VEHICLES", "==========");
  EXPECT_EQ(section, expected);
  EXPECT_EQ(LineAt(lines, 5, "EQUIPMENT"), "");
  EXPECT_EQ(LineAt(lines, 5, "GOODWILL"), "");
  EXPECT_DOUBLE_EQ(books.Account(g).balance, 1170);
  // The movements are emptied by the roll-in; left standing, they would be counted again by
  // another one.
  for (int a = g + 1; a <= g + 3; ++a)
    EXPECT_DOUBLE_EQ(books.Account(a).balance, 0);
  EXPECT_DOUBLE_EQ(books.Account(kEquipmentValue + 2).balance, -50);
}

// Goodwill has its own wording and no depreciation line. Once the group is printed a movement of
// nothing is printed too, here the acquisition of 0.00, and 2000 - 500 = 1500 is left in its first
// account.
TEST(ScheduleOfAssets, GoodwillAtCostHasNoSuffix) {
  Harness h;
  ChainBooks books = SmallCompany(h);
  const std::vector<std::string> lines = RunSchedule(
      h, books, StatementCase{"", {{kGoodwill, 2000}, {kGoodwill + 2, -500}}});
  // The expected list stands in parentheses because the preprocessor splits macro arguments at
  // commas inside braces.
  EXPECT_EQ(Section(lines, "GOODWILL", "=========="),
            (std::vector<std::string>{
                "    GOODWILL                           At Cost            "
                "         2000.00",
                "                                       Acquisition        "
                "            0.00",
                "                                       Disposal           "
                "          500.00-",
                "                                                          "
                "      ----------",
                "                                                          "
                "         1500.00",
                "                                                          "
                "      =========="}));
  EXPECT_DOUBLE_EQ(books.Account(kGoodwill).balance, 1500);
}

// A program of the chain started on its own, not through LGACCPRD, says
// where it belongs and goes back to the menu without touching the ledger.
TEST(ChainProgramAlone, IsRefusedAndChangesNothing) {
  for (const char* program :
       {"LGTRADE", "LGPROFIT", "LGBALSHT", "LGASSETS", "LGBALPTN"}) {
    Harness h;
    ChainBooks books = SmallCompany(h);
    // A posting gives the posting file something that a stray write could change.
    books.Post(kBank, 25, "CHQ 9").Write();
    const std::vector<std::uint8_t> accounts = books.AccountBytes();
    const std::vector<std::uint8_t> postings = books.PostingBytes();
    // The blank answers the refusal's "Press any key"; the first E and Enter leave LGMENU, the
    // second TOPMENU, which ends the session with status 0.
    EXPECT_EQ(h.Run(program, " E\rE\r").status, 0) << program;
    const std::string message =
        std::string(program) +
        " runs only as part of accounts production, started from LGACCPRD "
        "through the nominal ledger menu.";
    EXPECT_EQ(h.LogEvents("refused"),
              (std::vector<std::string>{"refused: " + message}))
        << program;
    // The whole list is compared, so the program must go straight back to LGMENU with no other
    // program of the chain started on the way.
    EXPECT_EQ(h.LogEvents("transfer"),
              (std::vector<std::string>{"transfer " + std::string(program),
                                        "transfer LGMENU", "transfer TOPMENU"}))
        << program;
    EXPECT_EQ(books.AccountBytes(), accounts) << program;
    EXPECT_EQ(books.PostingBytes(), postings) << program;
    EXPECT_TRUE(h.PrintedLines().empty()) << program;
  }
  // The refusal screen.
  Harness h;
  SmallCompany(h).Write();
  // With no keys to read, the run stops at the refusal and leaves its screen up to be looked at.
  h.Run("LGTRADE", "");
  EXPECT_NE(h.Row(8).find("LGTRADE runs only as part of accounts production,"),
            std::string::npos);
  EXPECT_NE(
      h.Row(9).find("started from LGACCPRD through the nominal ledger menu."),
      std::string::npos);
  EXPECT_NE(h.Row(11).find("Press any key to return to the menu"),
            std::string::npos);
}

}  // namespace
}  // namespace books::testing
