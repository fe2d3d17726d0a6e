// The demonstration company: balanced postings, consistent chains and data
// for every program to show.
#include "setup/demo_company.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "library/record_view.h"
#include "tests/setup/setup_fixture.h"

namespace books::testing {
namespace {

// Each test gets a company written afresh, because the test framework constructs the fixture anew
// for it. The chart is built for the same kind of business as the company, so its account numbers
// fit the stored ledger.
class DemoCompanyTest : public ::testing::Test {
 protected:
  DemoCompanyTest()
      : company_(Options(BusinessKind::kCompany, false, true)),
        chart_(StandardChart(BusinessKind::kCompany)) {}
  // Accounts are numbered from 1 and the vector from 0, hence the step back. The name must be
  // spelt as in the chart, since the number found is used as an index without a check.
  double Balance(const StoredLedger& ledger, const std::string& name) const {
    return ledger.accounts[chart_.AccountNamed(name) - 1].balance;
  }
  CompanyFixture company_;
  AccountChart chart_;
};

TEST_F(DemoCompanyTest, PostingsBalanceAndEveryChainIsConsistent) {
  ASSERT_EQ(company_.Outcome().status, 0) << company_.Outcome().message;
  const StoredLedger ledger = ReadLedger(company_.Folder());
  ASSERT_EQ(static_cast<int>(ledger.accounts.size()), chart_.AccountCount());
  // Debits are stored positive and credits negative, so sound books add up to 0; the tolerance of
  // half a penny absorbs rounding in the sums.
  double balances = 0, brought_forward = 0;
  for (const StoredAccount& account : ledger.accounts) {
    balances += account.balance;
    brought_forward += account.brought_forward;
  }
  EXPECT_NEAR(balances, 0, 0.005);
  EXPECT_NEAR(brought_forward, 0, 0.005);

  std::size_t legs = 0;
  for (const DemoJournal& journal : DemoJournals(chart_, kSetupDay))
    legs += journal.legs.size();
  ASSERT_GT(legs, 100u);
  // Record 1 of the posting file is no posting, so the last record is one past the number of legs:
  // 751 legs fill records 2 to 752.
  EXPECT_EQ(ledger.last_record, static_cast<int>(legs) + 1);
  ASSERT_EQ(ledger.postings.size(), legs);

  // Collects the records reached from the accounts. A record met twice stops the walk, which also
  // ends a chain that loops back, and the size check at the end shows that no posting lies outside
  // the chains.
  std::set<int> visited;
  for (int a = 1; a <= static_cast<int>(ledger.accounts.size()); ++a) {
    const StoredAccount& account = ledger.accounts[a - 1];
    SCOPED_TRACE(account.name);
    ASSERT_EQ(account.first_posting == 0, account.last_posting == 0);
    double running = account.brought_forward;
    int previous = 0;
    for (int r = account.first_posting; r != 0;) {
      ASSERT_GE(r, 2);
      ASSERT_LE(r, ledger.last_record);
      ASSERT_TRUE(visited.insert(r).second) << "record " << r << " twice";
      const StoredPosting& posting = ledger.postings[r - 2];
      EXPECT_EQ(posting.previous_posting, previous);
      running += posting.amount;
      EXPECT_NEAR(posting.running_balance, running, 1e-6);
      EXPECT_LT(posting.date, kSetupDay.Number());
      EXPECT_GE(posting.date, DemoYearStart(kSetupDay).Number());
      previous = r;
      r = posting.next_posting;
    }
    // An account without postings passes too: the loop never ran, so both sides are 0.
    EXPECT_EQ(account.last_posting, previous);
    EXPECT_NEAR(account.balance, running, 1e-6);
  }
  EXPECT_EQ(visited.size(), legs);
}

TEST_F(DemoCompanyTest, ARealisticPosition) {
  ASSERT_EQ(company_.Outcome().status, 0) << company_.Outcome().message;
  const StoredLedger ledger = ReadLedger(company_.Folder());
  // In credit at the bank, money owed both ways, VAT to pay, a sale made.
  EXPECT_GT(Balance(ledger, "BANK CURRENT ACCOUNT"), 0);
  EXPECT_GT(Balance(ledger, "TRADE DEBTORS"), 0);
  EXPECT_LT(Balance(ledger, "TRADE CREDITORS"), 0);
  EXPECT_LT(Balance(ledger, "VAT CONTROL ACCOUNT"), 0);
  EXPECT_GT(Balance(ledger, "PETTY CASH"), 0);
  // Sales are credits, so the sum over these categories falls below 0 when income exceeds costs.
  double trading = 0;
  for (const char* code : {"AA", "AB", "AC", "BA", "BB", "BC", "CA", "CB"}) {
    const ChartCategory* c = chart_.Find(code);
    for (int a = c->first_account; a <= c->last_account; ++a)
      trading += ledger.accounts[a - 1].balance;
  }
  EXPECT_LT(trading, 0) << "a trading profit";
  // The depreciation rates are on every asset group's fourth account.
  const ChartCategory& dd = *chart_.Find("DD");
  // DD begins at the first group's fourth account, so steps of four meet just the accounts that
  // carry a rate: with DA starting at 1 they would be 4, 8, 12.
  for (int a = dd.first_account; a <= dd.last_account; a += 4)
    EXPECT_GT(ledger.accounts[a - 1].rate, 0);

  // Stock items with suppliers and units in several categories.
  auto stock = Records(company_.File("STOCK"), 128);
  RecordView sizes(stock[2]);
  const int categories = RecordView(stock[0]).Int16(16);
  EXPECT_GE(categories, 5);
  int items = 0;
  // Items start after the first three records, one block per category. If the first size is 5, its
  // block is records 3 to 7 and the next begins at 8.
  std::size_t record = 3;
  for (int i = 0; i < categories; ++i) {
    const int size = sizes.Int16(2 * i);
    // The first record of a block is passed over and not checked as an item.
    for (int s = 2; s <= size; ++s) {
      RecordView item(stock[record + static_cast<std::size_t>(s - 1)]);
      if (item.Text(0, 6) == "UNUSED") continue;
      ++items;
      EXPECT_GE(item.Int16(54), 1);  // supplier
      EXPECT_LE(item.Int16(54), 6);
      EXPECT_GE(item.Int16(64), 1);  // unit
      EXPECT_GT(item.Double(74), item.Double(66)) << item.Text(0, 30);
    }
    record += static_cast<std::size_t>(size);
  }
  EXPECT_GE(items, 20);
}

TEST(DemoJournalsTest, EveryJournalBalancesAndLiesInTheYearSoFar) {
  const AccountChart chart = StandardChart(BusinessKind::kCompany);
  for (const CalendarDate today :
       {CalendarDate{2025, 6, 15}, CalendarDate{2026, 1, 1},
        CalendarDate{2024, 3, 31}}) {
    SCOPED_TRACE(today.Text());
    const auto journals = DemoJournals(chart, today);
    float last = 0;
    for (const DemoJournal& journal : journals) {
      double sum = 0;
      for (const DemoJournalLeg& leg : journal.legs) {
        sum += leg.amount;
        EXPECT_GE(leg.account, 1);
        EXPECT_LE(leg.reference.size(), 6u);
      }
      EXPECT_NEAR(sum, 0, 1e-9);
      // Journals may share a date but must not step back in time.
      EXPECT_GE(journal.date, last);
      last = journal.date;
      EXPECT_LT(journal.date, today.Number());
      EXPECT_GE(journal.date, DemoYearStart(today).Number());
    }
  }
}

}  // namespace
}  // namespace books::testing
