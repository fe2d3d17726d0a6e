// Accounts production on the demonstration company and on a partnership:
// draft and final runs give balance sheets that balance, a draft run
// leaves the company's files as they were, and the year after a final run
// balances too.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <iostream>

#include "setup/demo_company.h"
#include "startup/check_command.h"
#include "tests/setup/setup_fixture.h"

namespace books::testing {
namespace {

// The first amount printed on the line that starts with `caption` after
// blanks, brackets aside.
std::string AmountOn(const std::vector<std::string>& lines,
                     const std::string& caption) {
  for (const std::string& line : lines) {
    const std::size_t at = line.find(caption);
    if (at == std::string::npos || line.find_first_not_of(' ') != at) continue;
    const std::string rest = line.substr(at + caption.size());
    // The first run of digits followed by a point and two digits.
    for (std::size_t i = 0; i < rest.size(); ++i) {
      std::size_t end = i;
      while (end < rest.size() &&
             std::isdigit(static_cast<unsigned char>(rest[end])))
        ++end;
      if (end > i && end + 2 < rest.size() && rest[end] == '.' &&
          std::isdigit(static_cast<unsigned char>(rest[end + 1])) &&
          std::isdigit(static_cast<unsigned char>(rest[end + 2])))
        return rest.substr(i, end + 3 - i);
      if (end > i) i = end;
    }
  }
  return "";
}

std::string DateKeys(const CalendarDate& date) {
  return date.Text().substr(0, 2) + date.Text().substr(3, 2) +
         date.Text().substr(6, 2);
}

// The text after `caption` on the balance sheet line that starts with it,
// blanks trimmed.
std::string TotalOn(const std::vector<std::string>& lines,
                    const std::string& caption) {
  for (const std::string& line : lines) {
    const std::size_t at = line.find(caption);
    if (at == std::string::npos || line.find_first_not_of(' ') != at) continue;
    std::string rest = line.substr(at + caption.size());
    rest.erase(0, rest.find_first_not_of(' '));
    rest.erase(rest.find_last_not_of(' ') + 1);
    return rest;
  }
  return "";
}

// TOTAL ASSETS equals TOTAL FUNDS: the same figure, net assets in debit
// (plain) against funds in credit (plain), or net liabilities (" Dr")
// against funds in debit (in brackets).
void ExpectBalanceSheetBalances(const std::vector<std::string>& printed,
                                const std::string& all) {
  const std::string assets = TotalOn(printed, "TOTAL ASSETS");
  const std::string funds = TotalOn(printed, "TOTAL FUNDS");
  ASSERT_FALSE(assets.empty()) << all;
  ASSERT_FALSE(funds.empty()) << all;
  const bool assets_debit =
      assets.size() > 3 && assets.substr(assets.size() - 3) == " Dr";
  const bool funds_debit = funds.front() == '(';
  EXPECT_EQ(assets_debit, funds_debit) << assets << " / " << funds;
  EXPECT_EQ(AmountOn(printed, "TOTAL ASSETS"), AmountOn(printed, "TOTAL FUNDS"))
      << all;
}

// The keys of one accounts production run from LGACCPRD back to the top
// menu's end: mode, start of period, closing values, the depreciation
// screen (and the profit percentages screen of a partnership).
std::string ChainKeys(char mode, const std::string& closing_values,
                      bool partnership) {
  std::string keys = std::string("Y") + mode + "\r" +
                     DateKeys(DemoYearStart(kSetupDay)) + "\r" +
                     closing_values + "E\rE\r";
  if (partnership) keys += "E\r";
  return keys + "E\rE\r";  // LGMENU, TOPMENU
}

std::vector<std::string> ChainTransfers(bool partnership) {
  std::vector<std::string> transfers = {"transfer LGACCPRD", "transfer LGTRADE",
                                        "transfer LGPROFIT",
                                        "transfer LGBALSHT"};
  if (partnership) transfers.push_back("transfer LGBALPTN");
  for (const char* name : {"LGASSETS", "LGMENU", "TOPMENU"})
    transfers.push_back(std::string("transfer ") + name);
  return transfers;
}

TEST(DemoAccountsTest, DraftAccountsBalanceAndLeaveTheFilesAsTheyWere) {
  CompanyFixture company(Options(BusinessKind::kCompany, false, true));
  ASSERT_EQ(company.Outcome().status, 0) << company.Outcome().message;
  const AccountChart chart = StandardChart(BusinessKind::kCompany);
  auto account = [&](const char* name) {
    return std::to_string(chart.AccountNamed(name));
  };
  const auto before = FolderContent(company.Folder());
  const StoredLedger ledger_before = ReadLedger(company.Folder());

  auto h = company.MakeHarness();
  std::string keys = "YD\r" + DateKeys(DemoYearStart(kSetupDay)) + "\r";
  keys += "1\r" + account("STOCK - GOODS FOR RESALE") + "\r25120.00\r";
  keys += "2\r" + account("CONSUMABLE MATERIALS") + "\r910.00\r";
  keys += "3\r1500.00\r";
  keys += "4\r" + account("LIGHT AND HEAT") + "\r420.00\r";
  keys += "5\r" + account("INSURANCE") + "\r900.00\r";
  keys += "E\rE\rE\rE\r";  // depreciation screen, LGMENU, TOPMENU
  const SessionResult result = h->Run("LGACCPRD", keys);
  ASSERT_EQ(result.status, 0) << result.message << "\n" << h->ScreenText();
  EXPECT_EQ(h->LogEvents("transfer"), ChainTransfers(false));

  const std::vector<std::string> printed = h->PrintedLines();
  const std::string assets = AmountOn(printed, "TOTAL ASSETS");
  const std::string funds = AmountOn(printed, "TOTAL FUNDS");
  ASSERT_FALSE(assets.empty()) << h->Printed();
  EXPECT_EQ(assets, funds) << h->Printed();
  // Every section of the statements had something to show.
  for (const char* caption : {"TURNOVER",
                              "COST OF SALES",
                              "GROSS PROFIT",
                              "TRADING PROFIT (LOSS)",
                              "PROFIT/LOSS BEFORE TAXATION",
                              "TANGIBLE ASSETS",
                              "GOODWILL",
                              "STOCKS",
                              "WORK IN PROGRESS",
                              "DEBTORS",
                              "PREPAYMENTS",
                              "BANK",
                              "CASH",
                              "CREDITORS",
                              "ACCRUALS",
                              "VAT PAYABLE",
                              "H.P. CONTRACTS",
                              "TAXATION PROVISION",
                              "PROFIT/LOSS AFTER TAXATION",
                              "SHARE CAPITAL",
                              "RESERVES",
                              "LOANS",
                              "DIRECTORS LOANS"})
    EXPECT_FALSE(AmountOn(printed, caption).empty()) << caption;
  EXPECT_NE(h->Printed().find("Depreciation"), std::string::npos);
  if (std::getenv("SHOW_DEMO_ACCOUNTS")) std::cout << h->Printed();

  // The draft run is undone: balances, chains and posting count as before,
  // the postings up to the count untouched, every other file identical.
  const StoredLedger ledger_after = ReadLedger(company.Folder());
  EXPECT_EQ(ledger_after.last_record, ledger_before.last_record);
  ASSERT_EQ(ledger_after.accounts.size(), ledger_before.accounts.size());
  for (std::size_t a = 0; a < ledger_before.accounts.size(); ++a) {
    SCOPED_TRACE(ledger_before.accounts[a].name);
    EXPECT_EQ(ledger_after.accounts[a].balance,
              ledger_before.accounts[a].balance);
    EXPECT_EQ(ledger_after.accounts[a].first_posting,
              ledger_before.accounts[a].first_posting);
    EXPECT_EQ(ledger_after.accounts[a].last_posting,
              ledger_before.accounts[a].last_posting);
  }
  const auto after = FolderContent(company.Folder());
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(before[i].first);
    ASSERT_EQ(after[i].first, before[i].first);
    if (before[i].first == kPostingFileName) {
      const std::size_t kept =
          static_cast<std::size_t>(ledger_before.last_record) * 32;
      EXPECT_EQ(after[i].second.substr(0, kept), before[i].second);
    } else {
      EXPECT_EQ(after[i].second, before[i].second);
    }
  }
}

// A new partnership goes through the whole chain, past the profit
// percentages screen (its shares add up to 100) and the partnership
// balance sheet, back to the nominal menu.
TEST(NewPartnershipAccountsTest, DraftAccountsRunThroughTheChain) {
  CompanyFixture company(Options(BusinessKind::kPartnership, false, false));
  ASSERT_EQ(company.Outcome().status, 0) << company.Outcome().message;
  const auto before = FolderContent(company.Folder());
  auto h = company.MakeHarness();
  const std::string keys =
      "YD\r" + DateKeys(DemoYearStart(kSetupDay)) + "\rE\rE\rE\rE\rE\r";
  const SessionResult result = h->Run("LGACCPRD", keys);
  ASSERT_EQ(result.status, 0) << result.message << "\n" << h->ScreenText();
  EXPECT_EQ(h->LogEvents("transfer"), ChainTransfers(true));
  EXPECT_NE(h->Printed().find("APPROPRIATION ACCOUNT"), std::string::npos);
  EXPECT_EQ(AmountOn(h->PrintedLines(), "TOTAL ASSETS"), "0.00");
  EXPECT_EQ(AmountOn(h->PrintedLines(), "TOTAL FUNDS"), "0.00");
  EXPECT_EQ(FolderContent(company.Folder()), before);
}

// Runs one accounts production chain on the company and checks that it
// went through and that its balance sheet balances.
void RunBalancedChain(const CompanyFixture& company, char mode,
                      const std::string& closing_values, bool partnership) {
  auto h = company.MakeHarness();
  const SessionResult result =
      h->Run("LGACCPRD", ChainKeys(mode, closing_values, partnership));
  ASSERT_EQ(result.status, 0) << result.message << "\n" << h->ScreenText();
  EXPECT_EQ(h->LogEvents("transfer"), ChainTransfers(partnership));
  ExpectBalanceSheetBalances(h->PrintedLines(), h->Printed());
  if (mode == 'F') {
    EXPECT_NE(h->Printed().find("NOMINAL TRIAL BALANCE"), std::string::npos);
  }
  // The books the chain leaves behind are sound by every rule of the check.
  for (const Finding& finding : CheckBooks(h->session).findings)
    ADD_FAILURE() << finding.Line();
}

std::string DemoClosingValues() {
  const AccountChart chart = StandardChart(BusinessKind::kCompany);
  auto account = [&](const char* name) {
    return std::to_string(chart.AccountNamed(name));
  };
  return "1\r" + account("STOCK - GOODS FOR RESALE") + "\r25120.00\r" + "2\r" +
         account("CONSUMABLE MATERIALS") + "\r910.00\r" + "3\r1500.00\r" +
         "4\r" + account("LIGHT AND HEAT") + "\r420.00\r" + "5\r" +
         account("INSURANCE") + "\r900.00\r";
}

// The final accounts close the year; the new year (the closing values
// reversed) still gives a balanced draft.
TEST(DemoAccountsTest, FinalAccountsBalanceAndSoDoesTheNextDraft) {
  CompanyFixture company(Options(BusinessKind::kCompany, false, true));
  ASSERT_EQ(company.Outcome().status, 0) << company.Outcome().message;
  RunBalancedChain(company, 'F', DemoClosingValues(), false);
  const StoredLedger closed = ReadLedger(company.Folder());
  double total = 0;
  for (const StoredAccount& account : closed.accounts) total += account.balance;
  EXPECT_NEAR(total, 0, 0.005);
  EXPECT_EQ(closed.last_record, 1 + 2 * 5);  // the five values reversed
  RunBalancedChain(company, 'D', "", false);
  RunBalancedChain(company, 'D', DemoClosingValues(), false);
}

// The amount on the line that starts with `caption`, as a number: a loss,
// printed in brackets, is negative.
double ResultOn(const std::vector<std::string>& lines,
                const std::string& caption) {
  const std::string amount = AmountOn(lines, caption);
  if (amount.empty()) return 0;
  const bool loss = TotalOn(lines, caption).front() == '(';
  return (loss ? -1 : 1) * std::stod(amount);
}

// The demonstration company has traded for a whole year: its draft
// accounts show a profit after a full year's depreciation, and its final
// accounts a trial balance whose debits and credits agree, before and
// after the year is closed.
TEST(DemoAccountsTest, AYearOfTradingShowsAProfitAndTheTrialBalanceBalances) {
  CompanyFixture company(Options(BusinessKind::kCompany, false, true));
  ASSERT_EQ(company.Outcome().status, 0) << company.Outcome().message;
  const AccountChart chart = StandardChart(BusinessKind::kCompany);
  const StoredLedger ledger = ReadLedger(company.Folder());
  // A year's depreciation at each group's rate on its balances.
  double yearly = 0;
  const ChartCategory& groups = *chart.Find("DA");
  for (int g = groups.first_account; g <= groups.last_account; g += 4) {
    double base = 0;
    for (int a = g; a < g + 3; ++a) base += ledger.accounts[a - 1].balance;
    yearly += base * ledger.accounts[g + 2].rate / 100;
  }
  ASSERT_GT(yearly, 0);

  auto draft = company.MakeHarness();
  ASSERT_EQ(
      draft->Run("LGACCPRD", ChainKeys('D', DemoClosingValues(), false)).status,
      0);
  const std::vector<std::string> printed = draft->PrintedLines();
  EXPECT_GE(ResultOn(printed, "DEPRECIATION"), yearly) << draft->Printed();
  for (const char* result :
       {"TRADING PROFIT (LOSS)", "PROFIT/LOSS BEFORE TAXATION",
        "PROFIT/LOSS AFTER TAXATION"})
    EXPECT_GT(ResultOn(printed, result), 0) << result << "\n"
                                            << draft->Printed();

  auto final_run = company.MakeHarness();
  ASSERT_EQ(
      final_run->Run("LGACCPRD", ChainKeys('F', DemoClosingValues(), false))
          .status,
      0);
  int totals = 0;
  for (const std::string& line : final_run->PrintedLines()) {
    if (line.rfind("GRAND TOTAL", 0) != 0) continue;
    ++totals;
    ASSERT_GE(line.size(), 70u) << line;
    EXPECT_NE(line.substr(40, 10), "      0.00") << line;
    EXPECT_EQ(line.substr(40, 10), line.substr(60, 10)) << line;
  }
  EXPECT_EQ(totals, 2);  // when the chain starts and once the year is closed
}

// A partnership with a year of postings: its capital, trading, drawings
// and loan give a balance sheet that balances in draft and final runs,
// and the profit shared between the partners. The fixed assets' depreciation
// comes to fractions of a penny before it is posted in pence.
TEST(NewPartnershipAccountsTest, PostedPartnershipBalancesInDraftAndFinal) {
  CompanyFixture company(Options(BusinessKind::kPartnership, false, false));
  ASSERT_EQ(company.Outcome().status, 0) << company.Outcome().message;
  const AccountChart chart = StandardChart(BusinessKind::kPartnership);
  auto leg = [&](const char* name, double amount) {
    const int account = chart.AccountNamed(name);
    EXPECT_NE(account, 0) << name;
    return DemoJournalLeg{account, amount, "TEST"};
  };
  const float date = DemoYearStart(kSetupDay).WithDay(10).Number();
  const std::vector<DemoJournal> journals = {
      {date,
       {leg("BANK CURRENT ACCOUNT", 30000), leg("PARTNER A CAPITAL", -20000),
        leg("PARTNER B CAPITAL", -10000)}},
      {date, {leg("BANK CURRENT ACCOUNT", 5000), leg("PARTNERS LOANS", -5000)}},
      {date,
       {leg("PURCHASES - GOODS FOR RESALE", 8000),
        leg("TRADE CREDITORS", -8000)}},
      {date, {leg("TRADE DEBTORS", 14100.55), leg("SALES - GOODS", -14100.55)}},
      {date, {leg("RENT", 1200), leg("BANK CURRENT ACCOUNT", -1200)}},
      {date,
       {leg("WAGES - OFFICE", 900.10), leg("BANK CURRENT ACCOUNT", -900.10)}},
      {date,
       {leg("PARTNER A DRAWINGS", 1500), leg("PARTNER B DRAWINGS", 1000),
        leg("BANK CURRENT ACCOUNT", -2500)}},
      {date, {leg("BANK INTEREST", 45.5), leg("BANK CURRENT ACCOUNT", -45.5)}},
      {date,
       {leg("OFFICE EQUIPMENT ADDITIONS", 1234.57),
        leg("MOTOR VEHICLES ADDITIONS", 7777.77),
        leg("BANK CURRENT ACCOUNT", -9012.34)}},
  };
  FileSystem disk;
  PostJournals(disk, company.Folder() + "/", chart.AccountCount(), journals);
  const std::string stock =
      "1\r" + std::to_string(chart.AccountNamed("STOCK - GOODS FOR RESALE")) +
      "\r2500.00\r";
  RunBalancedChain(company, 'D', stock, true);
  RunBalancedChain(company, 'F', stock, true);
  const StoredLedger closed = ReadLedger(company.Folder());
  const double a =
      closed.accounts[chart.AccountNamed("PARTNER A PROFIT SHARE") - 1].balance;
  const double b =
      closed.accounts[chart.AccountNamed("PARTNER B PROFIT SHARE") - 1].balance;
  EXPECT_LT(a, 0);  // a profit, credited to the partners
  EXPECT_NEAR(a, b, 0.011);
  RunBalancedChain(company, 'D', "", true);
}

}  // namespace
}  // namespace books::testing
