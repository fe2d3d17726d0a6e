// A draft accounts production run on the demonstration company: the
// balance sheet balances, and the run leaves the company's files as they
// were.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <iostream>

#include "setup/demo_company.h"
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
  EXPECT_EQ(h->LogEvents("transfer"),
            (std::vector<std::string>{"transfer LGACCPRD", "transfer LGTRADE",
                                      "transfer LGPROFIT", "transfer LGBALSHT",
                                      "transfer LGASSETS", "transfer LGMENU",
                                      "transfer TOPMENU"}));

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
  EXPECT_EQ(h->LogEvents("transfer"),
            (std::vector<std::string>{"transfer LGACCPRD", "transfer LGTRADE",
                                      "transfer LGPROFIT", "transfer LGBALSHT",
                                      "transfer LGBALPTN", "transfer LGASSETS",
                                      "transfer LGMENU", "transfer TOPMENU"}));
  EXPECT_NE(h->Printed().find("APPROPRIATION ACCOUNT"), std::string::npos);
  EXPECT_EQ(AmountOn(h->PrintedLines(), "TOTAL ASSETS"), "0.00");
  EXPECT_EQ(AmountOn(h->PrintedLines(), "TOTAL FUNDS"), "0.00");
  EXPECT_EQ(FolderContent(company.Folder()), before);
}

}  // namespace
}  // namespace books::testing
