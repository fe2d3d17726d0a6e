// The balance sheet as a whole: every printed line of a small company's
// sheet, with its rules and blank lines, and the summary on the screen.
#include <gtest/gtest.h>

#include "tests/chain/chain_books.h"
#include "tests/chain/statement_start.h"

namespace books::testing {
namespace {

using namespace company;

// Caption at `caption_column`, amount text at `amount_column`.
std::string At(int caption_column, const std::string& caption,
               int amount_column, const std::string& amount) {
  // Columns count from 1, so a caption at column 6 has five blanks before it. The resize pads up
  // to the amount, and would cut off a caption long enough to reach it.
  std::string line(static_cast<std::size_t>(caption_column - 1), ' ');
  line += caption;
  line.resize(static_cast<std::size_t>(amount_column - 1), ' ');
  return line + amount;
}

// An amount text is ten characters wide, so it fills columns 65 to 74, right above or below the
// dashes of kMainRule.
std::string Main(const std::string& caption, const std::string& amount) {
  return At(6, caption, 65, amount);
}

std::string Sub(const std::string& caption, const std::string& amount) {
  return At(12, caption, 50, amount);
}

// The dashes cover columns 12 to 41 under the caption and 50 to 59 under the amount, matching the
// columns used by Sub.
const std::string kSubRule = std::string(11, ' ') + std::string(30, '-') +
                             std::string(8, ' ') + std::string(10, '-');
const std::string kMainRule = std::string(64, ' ') + std::string(10, '-');

// The two parts of the caption rule add up to 59 columns whatever `equals` is, so the amount rule
// starts at column 65. `equals` is the length of the caption above: 12 for TOTAL ASSETS, 11 for
// TOTAL FUNDS. It must not exceed 59.
std::string DoubleRule(int equals) {
  return std::string(5, ' ') + std::string(equals, '=') +
         std::string(static_cast<std::size_t>(59 - equals), '-') +
         std::string(10, '=');
}

class BalanceSheetWhole : public ::testing::Test {
 protected:
  void Run(bool partnership) {
    // The opening ledger is cleared first so that only the accounts set below can appear on the
    // sheet. They balance in both forms: 5000 + 1000 - 500 - 1500 - 4000 = 0, the 4000 being
    // either share capital or 2500 + 1500 from the partners.
    books_.ZeroBalances();
    books_.Balance(kMotorValue, 5000)
        .Balance(kBank, 1000)
        .Balance(kCreditors, -500)
        .Balance(kReserves, -1500);
    if (partnership) {
      books_.Balance(Partner(1), -2500).Balance(Partner(2), -1500);
      // The Y is the 24th option, and it is what turns the sheet into a partnership's.
      h_.session.installation_options = std::string(23, 'N') + "Y";
    } else {
      books_.Balance(kShareCapital, -4000);
    }
    books_.Write();
    // Both programs are named because the sheet goes on to LGASSETS for a company and to LGBALPTN
    // for a partnership.
    PrepareStatement(h_, "LGBALSHT", {"LGASSETS", "LGBALPTN"});
    ASSERT_EQ(h_.Run("STATEMENT", "").status, 0);
  }
  std::vector<std::string> ScreenRows(int from, int to) const {
    std::vector<std::string> rows;
    for (int row = from; row <= to; ++row) {
      std::string text = h_.Row(row);
      // For a blank row the search finds nothing and returns npos; adding 1 wraps to 0, so the
      // whole text is erased and the row compares equal to "".
      text.erase(text.find_last_not_of(' ') + 1);
      rows.push_back(text);
    }
    return rows;
  }
  // `h_` has to come before `books_`, whose initialiser uses it.
  Harness h_;
  ChainBooks books_ = SmallCompany(h_, CompanyLayout{2});
};

// The upper half is the same for both forms: 5000 + (1000 - 500) = 5500. Credit balances such as
// the creditors are shown without a sign. The rules used here must be defined above this list,
// since globals in one source file are initialised in order.
const std::vector<std::string> kNetAssetsPrinted = {
    Main("TANGIBLE ASSETS", "   5000.00"),
    "",
    Sub("BANK", "   1000.00"),
    kSubRule,
    Sub("CURRENT ASSETS", "   1000.00"),
    kSubRule,
    "",
    Sub("CREDITORS", "    500.00"),
    kSubRule,
    Sub("CURRENT LIABILITIES", "    500.00"),
    kSubRule,
    "",
    Main("NET CURRENT ASSETS/LIABILITIES", "    500.00"),
    "",
    "",
    kMainRule,
    Main("TOTAL ASSETS", "   5500.00"),
    DoubleRule(12),
    "",
    "     Represented by :-",
    ""};

TEST_F(BalanceSheetWhole, CompanyPrintsEveryLineInItsPlace) {
  Run(false);
  const std::vector<std::string> lines = Trimmed(h_.PrintedLines());
  // The four heading lines are checked one by one and skipped below; without them `begin() + 4`
  // would run past the end.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_TRUE(lines[0].starts_with("\f ")) << lines[0];
  EXPECT_TRUE(lines[0].ends_with(" TEST COMPANY LTD")) << lines[0];
  EXPECT_EQ(lines[1], "     15.03.87");
  EXPECT_TRUE(lines[2].ends_with(" BALANCE SHEET")) << lines[2];
  EXPECT_EQ(lines[3], "");
  std::vector<std::string> expected = kNetAssetsPrinted;
  for (const std::string& line :
       {Main("SHARE CAPITAL", "   4000.00"), Main("RESERVES", "   1500.00"),
        kMainRule, Main("SHAREHOLDERS FUNDS", "   5500.00"), std::string(),
        kMainRule, At(6, "TOTAL FUNDS", 64, "    5500.00"), DoubleRule(11)})
    expected.push_back(line);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.end()), expected);
  EXPECT_EQ(h_.LogEvents("transfer").back(), "transfer LGASSETS");
}

TEST_F(BalanceSheetWhole, CompanyScreenShowsTheSummary) {
  Run(false);
  // Unlike the printed sheet, the screen keeps lines for groups that are zero, such as INVESTMENTS
  // and GOODWILL.
  EXPECT_EQ(
      ScreenRows(5, 22),
      (std::vector<std::string>{
          "                             PRINT BALANCE SHEET",
          Main("TANGIBLE ASSETS", "   5000.00"),
          Main("INVESTMENTS", "      0.00"), Main("GOODWILL", "      0.00"),
          Sub("CURRENT ASSETS", "   1000.00"),
          Sub("CURRENT LIABILITIES", "    500.00"),
          Main("NET CURRENT ASSETS/LIABILITIES", "    500.00"),
          Main("TOTAL ASSETS", "   5500.00"), DoubleRule(12), "Represented by",
          Main("SHARE CAPITAL", "   4000.00"), Main("RESERVES", "   1500.00"),
          Main("CAPITAL RESERVES", "      0.00"),
          Main("SHAREHOLDERS FUNDS", "   5500.00"), "",
          At(6, "TOTAL FUNDS", 64, "    5500.00"), DoubleRule(11), ""}));
}

TEST_F(BalanceSheetWhole, PartnershipPrintsItsFundsBlock) {
  Run(true);
  const std::vector<std::string> lines = Trimmed(h_.PrintedLines());
  std::vector<std::string> expected = kNetAssetsPrinted;
  // The partners' balances appear as one sum, 2500 + 1500 = 4000. The reserves follow the
  // partnership funds here instead of being part of them as they are in the shareholders' funds.
  for (const std::string& line :
       {Main("PARTNERSHIP CAPITAL ACCOUNTS", "   4000.00"), kMainRule,
        Main("PARTNERSHIP FUNDS", "   4000.00"), std::string(),
        Main("RESERVES", "   1500.00"), kMainRule,
        At(6, "TOTAL FUNDS", 64, "    5500.00"), DoubleRule(11)})
    expected.push_back(line);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.end()), expected);
  EXPECT_EQ(ScreenRows(14, 20),
            (std::vector<std::string>{
                "Represented by", Main("PARTNERSHIP FUNDS", "   4000.00"), "",
                Main("RESERVES", "   1500.00"),
                At(6, "TOTAL FUNDS", 64, "    5500.00"), DoubleRule(11), ""}));
  EXPECT_EQ(h_.LogEvents("transfer").back(), "transfer LGBALPTN");
}

}  // namespace
}  // namespace books::testing
