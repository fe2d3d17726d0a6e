// The exports read whole by the plain-text accounting tools: ledger prints
// every amount with its two decimals, hledger's balance sheet and income
// statement place every account under its kind with the account file's
// balance, and bean-check accepts the Beancount export, whose bean-query
// balances are the account file's to the penny.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "tests/export/export_fixture.h"

namespace books::testing {
namespace {

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Blank lines in the middle are kept as empty strings, which the ledger test skips for itself; a
// newline at the end of the text adds no extra line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// "    -120.00 GBP  001 SALES - GOODS": an amount with two decimals, the
// commodity, then a numbered account.
bool TwoDecimalBalance(const std::string& line) {
  // In the line above, start is 4 and commodity, the space before GBP, is 11. The amount "-120.00"
  // loses its sign, leaving "120.00" with its point at index 3, and the account is read from 17,
  // as "001 ".
  const std::size_t start = line.find_first_not_of(' ');
  const std::size_t commodity = line.find(" GBP  ");
  // Four characters are the least an amount can have, as in "0.00". The check also keeps size() -
  // 3 below from wrapping round: once a minus is taken off, at least three characters are left.
  if (start == std::string::npos || commodity == std::string::npos ||
      commodity < start + 4)
    return false;
  std::string amount = line.substr(start, commodity - start);
  if (amount[0] == '-') amount.erase(0, 1);
  const std::size_t point = amount.size() - 3;
  // The first point must stand exactly two places from the end with a digit before it, so "120",
  // "120.0", "1,200.00" and ".00" all fail.
  if (amount[point] != '.' ||
      amount.find_first_not_of("0123456789.") != std::string::npos ||
      amount.find('.') != point || point == 0)
    return false;
  // The match of " GBP  " is six characters long, so this start is within the line or at its very
  // end and substr cannot throw. Fewer than four characters left means no full account number,
  // hence the size test.
  const std::string account = line.substr(commodity + 6, 4);
  return account.size() == 4 && account.find_first_not_of("0123456789") == 3;
}

TEST(ExportTools, LedgerPrintsEveryBalanceWithItsTwoDecimals) {
  if (!OnPath("ledger")) GTEST_SKIP() << "ledger is not installed";
  DemoBooks books;
  const std::string journal = books.Scratch().File("books.journal");
  ASSERT_EQ(books.Export("--output " + ShellQuoted(journal)).status, 0);
  const Outcome balance = RunShell(
      books.Scratch(), "ledger -f " + ShellQuoted(journal) + " balance --flat");
  ASSERT_EQ(balance.status, 0) << balance.err;
  EXPECT_EQ(balance.err, "");
  int accounts = 0;
  for (const std::string& line : Lines(balance.out)) {
    // The dashes under the accounts and a total made only of spaces and zeros are not accounts,
    // and counting them would upset the comparison with the account file below.
    if (line.empty() || line[0] == '-' ||
        line.find_first_not_of(" 0") == std::string::npos)
      continue;  // the rule and the total of nothing
    EXPECT_TRUE(TwoDecimalBalance(line)) << line;
    ++accounts;
  }
  const Balances expected = books.AccountFileBalances();
  int held = 0;
  // Each account with a balance adds one. Ledger leaves accounts at zero out of its report, so the
  // lines it printed must come to this number.
  for (const auto& [account, pence] : expected) held += pence != 0;
  EXPECT_EQ(accounts, held);
  EXPECT_TRUE(Holds(balance.out, "467800.00 GBP")) << balance.out;
}

// hledger's sections: account number -> (section, amount as shown).
struct Placed {
  std::string section;
  std::int64_t pence = 0;
};

// Runs one hledger report and reads its CSV from top to bottom, carrying the latest heading down
// to the accounts beneath it.
std::map<int, Placed> Sections(const TempDir& scratch,
                               const std::string& journal,
                               const std::string& report) {
  const Outcome outcome =
      RunShell(scratch, "hledger -f " + ShellQuoted(journal) + " " + report +
                            " --flat -O csv");
  // These are EXPECT and not ASSERT because a fatal assertion can only be used in a function that
  // returns void.
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  std::map<int, Placed> placed;
  std::string section;
  for (const std::vector<std::string>& row : CsvRows(outcome.out)) {
    if (row.size() != 2) continue;
    const std::string& name = row[0];
    // A name with no amount is a heading. The report's title also looks like one, but the first
    // real section replaces it before an account is reached.
    if (row[1].empty()) {
      section = name;
    } else if (name.size() > 3 && name.find_first_not_of("0123456789") == 3) {
      // The test above has made sure of three digits in front, so stoi cannot throw; "032 ..."
      // gives 32. Column titles and totals do not start with a number and fall through.
      const int account = std::stoi(name.substr(0, 3));
      EXPECT_EQ(placed.count(account), 0u) << name << " shown twice";
      placed[account] = Placed{section, PenceOf(row[1])};
    }
  }
  return placed;
}

TEST(ExportTools, HledgerPlacesEveryAccountUnderItsKind) {
  if (!OnPath("hledger")) GTEST_SKIP() << "hledger is not installed";
  DemoBooks books;
  const std::string journal = books.Scratch().File("books.journal");
  ASSERT_EQ(books.Export("--output " + ShellQuoted(journal)).status, 0);
  // This report is used because it has an Equity section, which the plain balancesheet leaves out
  // and accounts 72 and 102 need.
  std::map<int, Placed> placed =
      Sections(books.Scratch(), journal, "balancesheetequity");
  for (const auto& [account, where] :
       Sections(books.Scratch(), journal, "incomestatement")) {
    // Checked before the two reports are merged, since the assignment below would hide an account
    // shown in both.
    EXPECT_EQ(placed.count(account), 0u)
        << account << " is in both the balance sheet and the income statement";
    placed[account] = where;
  }
  // Accounts of each kind of the chart, and where they belong.
  const std::pair<int, const char*> kinds[] = {
      {1, "Revenues"},     {4, "Revenues"},     {7, "Expenses"},
      {23, "Expenses"},    {32, "Assets"},      {38, "Assets"},
      {58, "Assets"},      {61, "Assets"},      {62, "Assets"},
      {66, "Liabilities"}, {68, "Liabilities"}, {72, "Equity"},
      {83, "Expenses"},    {101, "Expenses"},   {102, "Equity"},
  };
  const Balances balances = books.AccountFileBalances();
  for (const auto& [account, section] : kinds) {
    // hledger leaves out accounts at zero, so an account in the table without a balance could not
    // show which section it belongs to.
    ASSERT_NE(balances.at(account), 0) << account << " has nothing to show";
    // This must stop the test, as placed[account] would otherwise add an empty entry for the
    // missing account.
    ASSERT_EQ(placed.count(account), 1u) << account << " is not shown";
    EXPECT_EQ(placed[account].section, section) << "account " << account;
  }
  // Every account that holds a balance is shown once, with that balance:
  // as it stands for assets and expenses, turned round for the others.
  for (const auto& [account, pence] : balances) {
    if (pence == 0) continue;
    ASSERT_EQ(placed.count(account), 1u) << account << " is not shown";
    const std::string& section = placed[account].section;
    const bool debit_side = section == "Assets" || section == "Expenses";
    // The account file holds credits as negative, while hledger shows revenues, liabilities and
    // equity as positive when in credit: -12000 pence in a revenue account is shown as 120.00.
    EXPECT_EQ(placed[account].pence, debit_side ? pence : -pence)
        << "account " << account << " in " << section;
  }
}

TEST(ExportTools, BeanCheckAcceptsTheBeancountExportAndItsBalancesAreTheBooks) {
  if (!OnPath("bean-check")) GTEST_SKIP() << "beancount is not installed";
  DemoBooks books;
  const std::string file = books.Scratch().File("books.beancount");
  const Outcome exported =
      books.Export("--beancount --output " + ShellQuoted(file));
  ASSERT_EQ(exported.status, 0) << exported.err;
  const Outcome check =
      RunShell(books.Scratch(), "bean-check " + ShellQuoted(file));
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  // bean-check says nothing when it accepts a file, so a complaint on either stream fails the test
  // even if the status is 0.
  EXPECT_EQ(check.out + check.err, "");

  const Outcome query = RunShell(
      books.Scratch(), "bean-query -f csv " + ShellQuoted(file) +
                           " 'SELECT account, sum(number) GROUP BY account'");
  ASSERT_EQ(query.status, 0) << query.err;
  Balances read;
  const auto rows = CsvRows(query.out);
  // Row 0 holds the column titles.
  for (std::size_t i = 1; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 2u);
    const std::string account = rows[i][0];
    const std::size_t colon = account.find(':');
    ASSERT_NE(colon, std::string::npos) << account;
    // This account must come to zero. It is dealt with before the number is read, because stoi
    // would throw on a name without digits after the colon.
    if (Holds(account, "OUT-OF-BALANCE")) {
      EXPECT_EQ(PenceOf(rows[i][1]), 0) << "the books are out of balance";
      continue;
    }
    read[std::stoi(account.substr(colon + 1, 3))] = PenceOf(rows[i][1]);
  }
  for (const auto& [account, pence] : books.AccountFileBalances()) {
    // An account at zero may be missing from the query, but if it is there it must read zero. One
    // missing with a balance fails below, since read[account] then gives 0.
    if (pence == 0 && read.count(account) == 0) continue;
    EXPECT_EQ(read[account], pence) << "account " << account;
  }
}

}  // namespace
}  // namespace books::testing
