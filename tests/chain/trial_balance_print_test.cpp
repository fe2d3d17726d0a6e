// The nominal trial balance: which accounts it prints and where, and how
// its grand totals are added (as printed by LGACCPRD, as held by LGASSETS
// once the year is closed).
#include <gtest/gtest.h>

#include "nominal/nominal_ledger.h"
#include "nominal/trial_balance.h"
#include "tests/chain/chain_books.h"
#include "tests/chain/statement_start.h"
#include "yearend/work_file.h"

namespace books::testing {
namespace {

using namespace company;

// Two debits and two credits of 1.006 (each printed as 1.01), a credit of
// 0.01, and two balances too small to print.
void SetBalances(ChainBooks& books, double too_small) {
  books.ZeroBalances();
  books.Balance(kDebtors, 1.006)
      .Balance(kBank, 1.006)
      .Balance(kCreditors, -1.006)
      .Balance(kAccruals, -1.006)
      .Balance(kSales, -0.01)
      .Balance(kPurchases, too_small)
      .Balance(kRent, -too_small);
  books.Write();
}

// First of the ten places of an amount, counted from 1: debits fill columns 41 to 50, credits 61
// to 70.
constexpr int kDebitColumn = 41;
constexpr int kCreditColumn = 61;

// "[n]" from column 2, the name from column 8, the amount right-aligned in
// the 10 places from `column`.
std::string AccountLine(int n, const std::string& name, int column,
                        const std::string& amount) {
  std::string line = " [" + std::to_string(n) + "]";
  line.resize(7, ' ');
  line += name;
  // Fills up to where the amount has to start for its last digit to stand in the tenth place: for
  // "1.01" at column 41 that is 40 + 10 - 4 = 46 characters, so it takes columns 47 to 50.
  line.resize(static_cast<std::size_t>(column - 1) + 10 - amount.size(), ' ');
  return line + amount;
}

// Searches from the end, so the last such line counts when other pages are printed before it, and
// gives an empty string when there is none.
std::string GrandTotal(const std::vector<std::string>& lines) {
  for (auto line = lines.rbegin(); line != lines.rend(); ++line)
    if (line->starts_with("GRAND TOTAL")) return *line;
  return "";
}

struct TotalsCase {
  std::string name;
  TrialBalanceTotals totals;
  double too_small;
  std::string debit;
  std::string credit;
};

void PrintTo(const TotalsCase& c, std::ostream* out) { *out << c.name; }

class TrialBalancePrint : public ::testing::TestWithParam<TotalsCase> {};

TEST_P(TrialBalancePrint, PrintsShownBalancesAndAddsTheTotals) {
  Harness h;
  ChainBooks books = SmallCompany(h);
  SetBalances(books, GetParam().too_small);
  // PrintTrialBalance is a function and no program of its own, so a small program calls it with
  // the account file open and then ends the session. The mode is copied into the lambda, which
  // runs later from the registry.
  h.registry.Register(ProgramName{"TB"},
                      [totals = GetParam().totals](Context& context) {
                        NominalLedger ledger(context, kChainFiles);
                        ledger.OpenAccountFile();
                        PrintTrialBalance(context, ledger, totals);
                        EndSession(context);
                      });
  ASSERT_EQ(h.Run("TB", "").status, 0);
  EXPECT_EQ(h.Row(23).substr(27, 22), "TRIAL BALANCE PRINTING");
  const std::vector<std::string> lines = Trimmed(h.PrintedLines());
  // Eight lines of heading and eight of body; with fewer, the indexes below could run past the
  // end.
  ASSERT_GE(lines.size(), 16u);
  EXPECT_TRUE(lines[0].starts_with("\f ")) << lines[0];
  EXPECT_TRUE(lines[0].ends_with(" TEST COMPANY LTD")) << lines[0];
  EXPECT_EQ(lines[1], "15.03.87" + std::string(62, ' ') + "PAGE 1");
  EXPECT_TRUE(lines[2].ends_with(" NOMINAL TRIAL BALANCE")) << lines[2];
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], std::string(79, '-'));
  EXPECT_EQ(lines[5],
            "       ACCOUNT                               DEBIT              "
            "CREDIT");
  EXPECT_EQ(lines[6], std::string(79, '-'));
  const std::vector<std::string> body(lines.begin() + 8, lines.end());
  // PURCHASES and RENT are missing from the list, which shows that they are not printed. The grand
  // total is taken from the printout itself, so here just its place is checked, and its amounts by
  // the lines below.
  EXPECT_EQ(body, (std::vector<std::string>{
                      AccountLine(1, "SALES", kCreditColumn, "0.01"),
                      AccountLine(27, "DEBTORS", kDebitColumn, "1.01"),
                      AccountLine(30, "BANK", kDebitColumn, "1.01"),
                      AccountLine(31, "CREDITORS", kCreditColumn, "1.01"),
                      AccountLine(32, "ACCRUALS", kCreditColumn, "1.01"),
                      std::string(80, '-'), GrandTotal(lines),
                      std::string(80, '=')}));
  EXPECT_EQ(Columns(GrandTotal(lines), 41, 10), GetParam().debit);
  EXPECT_EQ(Columns(GrandTotal(lines), 51, 10), std::string(10, ' '));
  EXPECT_EQ(Columns(GrandTotal(lines), 61, 10), GetParam().credit);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrialBalancePrint,
    ::testing::Values(TotalsCase{"AsPrinted", TrialBalanceTotals::kAsPrinted,
                                 0.009, "      2.02", "      2.03"},
                      TotalsCase{"AsHeld", TrialBalanceTotals::kAsHeld, 0.001,
                                 "      2.01", "      2.02"}));

// In final mode LGASSETS prints the trial balance itself; from the same balances its totals have
// to match the AsHeld case.
TEST(ClosedYearTrialBalance, AddsTheBalancesAsHeld) {
  Harness h;
  h.session.accounts_mode = "FINAL";
  ChainBooks books = SmallCompany(h);
  SetBalances(books, 0.001);
  WriteYearEndFile(h.platform().disk, h.session, YearEndFile{});
  PrepareStatement(h, "LGASSETS", {"LGMENU"});
  ASSERT_EQ(h.Run("STATEMENT", "").status, 0);
  const std::string total = GrandTotal(Trimmed(h.PrintedLines()));
  EXPECT_EQ(Columns(total, 41, 10), "      2.01");
  EXPECT_EQ(Columns(total, 61, 10), "      2.02");
}

}  // namespace
}  // namespace books::testing
