// Help for the operator on the demonstration company, end to end: F1 at
// the prompts of every program opens a window that closes leaving the
// screen as it was, and refused answers say why on the help line and in
// the log.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "screen/screen.h"
#include "setup/chart_of_accounts.h"
#include "stock/stock_valuation.h"
#include "tests/setup/setup_fixture.h"

namespace books::testing {
namespace {

const std::string kF1 = "\x11";
const std::string kEsc = "\x1b";
const std::string kPageDown = "\x15";

struct DemoRun {
  SessionResult result;
  std::string screen;
  std::string help_line;
  std::vector<std::string> hints;
};

// Runs `program` on a fresh demonstration company until the keys run out.
DemoRun RunDemo(const std::string& program, const std::string& keys) {
  CompanyFixture company(Options(BusinessKind::kCompany, false, true));
  EXPECT_EQ(company.Outcome().status, 0) << company.Outcome().message;
  std::unique_ptr<Harness> h = company.MakeHarness();
  DemoRun run;
  run.result = h->Run(program, keys);
  run.screen = h->platform().screen.Dump();
  run.help_line = h->platform().screen.HelpLine();
  for (const std::string& hint : h->LogEvents("hint ")) {
    run.hints.push_back(hint.substr(5));
    // The help line is one row: a longer reason loses its end.
    EXPECT_LE(run.hints.back().size(), static_cast<std::size_t>(kScreenColumns))
        << run.hints.back();
  }
  return run;
}

struct PromptCase {
  const char* name;
  const char* program;
  std::string keys;                // up to the prompt
  std::vector<std::string> shown;  // in the help window
};

class PromptHelpTest : public ::testing::TestWithParam<PromptCase> {};

TEST_P(PromptHelpTest, WindowDescribesThePromptAndClosesWithoutATrace) {
  const PromptCase& c = GetParam();
  const DemoRun at_prompt = RunDemo(c.program, c.keys);
  ASSERT_EQ(at_prompt.result.status, kExitKeysExhausted)
      << at_prompt.result.message;
  const DemoRun in_help = RunDemo(c.program, c.keys + kF1);
  EXPECT_NE(in_help.screen.find("HELP (F1)"), std::string::npos);
  EXPECT_NE(in_help.screen.find("Esc or F1 closes"), std::string::npos);
  for (const std::string& text : c.shown) {
    SCOPED_TRACE(text);
    EXPECT_NE(in_help.screen.find(text), std::string::npos) << in_help.screen;
  }
  // Closed with Esc, or with F1 after scrolling: the screen model is as
  // it was at the prompt, and the prompt still waits for its answer.
  EXPECT_EQ(RunDemo(c.program, c.keys + kF1 + kEsc).screen, at_prompt.screen);
  const DemoRun scrolled = RunDemo(c.program, c.keys + kF1 + kPageDown + kF1);
  EXPECT_EQ(scrolled.screen, at_prompt.screen);
  EXPECT_EQ(scrolled.result.status, kExitKeysExhausted);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, PromptHelpTest,
    ::testing::Values(
        PromptCase{"TopMenu", "TOPMENU", "", {"Options:", "1  Stock Control"}},
        PromptCase{"StockMenu",
                   "INMAIN",
                   "",
                   {"1  Stock File Amend/Print (INITEM)",
                    "leaves stock control for the top menu"}},
        PromptCase{"StockEntry", "INITEM", "", {"A         amends items"}},
        PromptCase{"ItemNumber", "INITEM", "A\r", {"Categories:", "A1 to A"}},
        PromptCase{"FieldNumber",
                   "INITEM",
                   "A\rB3\r",
                   {"Field No.", "D         clears the item"}},
        PromptCase{"UnitCode",
                   "INITEM",
                   "A\rB3\r10\r",
                   {"Field 10: Unit code", "Units:", "UNUSED"}},
        PromptCase{"StockPrint", "INITEM", "P\r", {"CAT:A"}},
        PromptCase{"UnitTable", "INUNITS", "A\r", {"1 to 30"}},
        PromptCase{"PostingQuestion",
                   "LGPOST",
                   "",
                   {"Enter     counts as Y", "N or E    returns"}},
        PromptCase{"PostingDate",
                   "LGPOST",
                   "Y",
                   {"DDMMYY", "E or C    ends the entry of the run"}},
        PromptCase{"DebitAccount",
                   "LGPOST",
                   "Y\r",
                   {"Debit account", "Accounts accepted:", "   1  "}},
        PromptCase{
            "DebitAmount", "LGPOST", "Y\r16\rINV1\r", {"at most 9 999 999.99"}},
        PromptCase{"Narrative", "LGPOST", "YE\r", {"ends the narrative"}},
        PromptCase{"MonthEnd", "LGMONTH", "", {"Continue Month End?"}},
        PromptCase{"LedgerSheets",
                   "LGMONTH",
                   "Y\r",
                   {"Do you want to print ledger sheets"}},
        PromptCase{"AccountsStart", "LGACCPRD", "", {"OK to continue ?"}},
        PromptCase{"AccountsMode", "LGACCPRD", "Y", {"D         draft"}},
        PromptCase{"PeriodStart", "LGACCPRD", "YD\r", {"Start of period"}},
        // A wrong date keeps the question's own help, not the bare date's.
        PromptCase{"PeriodStartAfterAWrongDate",
                   "LGACCPRD",
                   "YD\r320125\r",
                   {"Start of period", "The period runs from this date"}},
        PromptCase{"ClosingItem",
                   "LGACCPRD",
                   "YD\r010125\r",
                   {"1  TRADING STOCK", "4  ACCRUED EXPENSE", "PgDn scroll"}},
        PromptCase{"TradingStockAccount",
                   "LGACCPRD",
                   "YD\r010125\r1\r",
                   {"TRADING STOCK account", "STOCK - GOODS FOR RESALE"}},
        PromptCase{"TradingStockValue",
                   "LGACCPRD",
                   "YD\r010125\r1\r91\r",
                   {"Closing value", "The stock file is worth"}},
        PromptCase{"DepreciationLine",
                   "LGACCPRD",
                   "YD\r010125\rE\r",
                   {"Enter amendment line number"}}),
    [](const ::testing::TestParamInfo<PromptCase>& info) {
      return std::string(info.param.name);
    });

// The trading stock's closing value is asked with the stock file's value
// on the help line, the figure INVALUE prints for today.
TEST(ClosingStockHelpTest, TheHelpLineGivesTheStockFilesValue) {
  CompanyFixture company(Options(BusinessKind::kCompany, false, true));
  std::unique_ptr<Harness> h = company.MakeHarness();
  h->Run("LGACCPRD", "YD\r010125\r1\r91\r");
  FileSystem disk;
  const Outcome<StockValuation> valued =
      ValueCompanyStock(disk, h->session, h->session.session_date_number);
  ASSERT_TRUE(valued.ok()) << valued.reason();
  ASSERT_GT(valued.value().cost_value, 0);
  char figure[32];
  std::snprintf(figure, sizeof figure, "%.2f", valued.value().cost_value);
  const std::string said = std::string("The stock file is worth ") + figure +
                           " today at standard cost, as INVALUE prints it";
  EXPECT_EQ(h->platform().screen.HelpLine().substr(0, said.size()), said);
}

TEST(RefusalHintTest, PostingRunSaysWhyEachAnswerIsRefused) {
  // Account 999, Enter at the first reference, 12.5, an amount past the
  // limit, a negative amount.
  const DemoRun run =
      RunDemo("LGPOST", "Y\r999\r16\r\rINV1\r12.5\r10000000\r-5\r");
  const int count = StandardChart(BusinessKind::kCompany).AccountCount();
  ASSERT_EQ(run.hints.size(), 5u);
  EXPECT_EQ(run.hints[0],
            "Account 999 is not in the ledger: accounts are 1 to " +
                std::to_string(count));
  EXPECT_EQ(run.hints[1],
            "Debit reference: type up to 6 characters; no last one yet for "
            "Enter to repeat");
  EXPECT_EQ(run.hints[2],
            "Amount: digits with two decimals or none, e.g. 12 or 12.50");
  EXPECT_EQ(run.hints[3], "Amount: at most 9 999 999.99, two decimals");
  EXPECT_EQ(run.hints[4],
            "Amount: not negative; the column says debit or credit");
  // The last one still stands: no key has come since.
  EXPECT_EQ(run.help_line, run.hints[4]);
  // The help line is not on the screen the programs draw.
  EXPECT_EQ(run.screen.find("not negative"), std::string::npos);
}

TEST(RefusalHintTest, ClosingValueAccountOfTheWrongCategoryNamesTheRightOnes) {
  const DemoRun run = RunDemo("LGACCPRD", "YD\r010125\r1\r7\r");
  ASSERT_EQ(run.hints.size(), 1u);
  EXPECT_TRUE(std::regex_match(
      run.hints[0],
      std::regex("Account 7 is not a TRADING STOCK account: \\d+ to \\d+ are")))
      << run.hints[0];
  // The screen keeps its own message on row 23.
  EXPECT_NE(run.screen.find("Account 7 is not a valid TRADING STOCK account"),
            std::string::npos);
}

TEST(RefusalHintTest, MenusAndQuestionsSayWhatTheyTake) {
  struct Case {
    const char* program;
    std::string keys;
    std::string hint;
  } cases[] = {
      {"INMAIN", "0\r", "Option: a number from 1 to 9, or E to end"},
      {"INITEM", "X\r", "Answer A to amend, P to print or E to end"},
      {"INITEM", "A\rZZ9\r", "Stock item number: category letters"},
      {"INITEM", "A\rB3\r13\r7\r", "VAT code: one digit from 1 to 6"},
      {"INUNITS", "A\r31\r", "Field No.: 1 to 30"},
      {"LGMONTH", "X\r", "Answer Y to run the month end, N or E to go back"},
      {"LGACCPRD", "X", "Press Y (or Enter) to continue or N to go back"},
      {"LGACCPRD", "YX\r", "Answer D for draft accounts or F for final"},
      // 31.12.99 is 1999, long past: a date after today is 2048's.
      {"LGACCPRD", "YD\r311248\r", "Start of period: a date before today"},
      {"LGACCPRD", "YD\r320125\r", "Date: six digits DDMMYY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.keys);
    const DemoRun run = RunDemo(c.program, c.keys);
    ASSERT_FALSE(run.hints.empty());
    EXPECT_EQ(run.hints.back().rfind(c.hint, 0), 0u) << run.hints.back();
  }
}

}  // namespace
}  // namespace books::testing
