// acct export end to end: the demonstration company's books exported as a
// journal and as CSV, read back by hledger and ledger, before and after a
// posting run with awkward references and after a month end.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "setup/chart_of_accounts.h"
#include "setup/company_layout.h"
#include "setup/demo_company.h"
#include "tests/export/export_fixture.h"
#include "tests/kit/ledger_records.h"
#include "tests/posting/posting_keys.h"

namespace books::testing {
namespace {

class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("hledger")) GTEST_SKIP() << "hledger is not installed";
  }

  std::string Journal() const { return books.Scratch().File("books.journal"); }

  // Exports the journal and requires hledger's balance of every account to
  // be the account file's, to the penny.
  std::string ExportAndCompare() {
    const Outcome outcome =
        books.Export("--journal --output " + ShellQuoted(Journal()));
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    const Balances expected = books.AccountFileBalances();
    Balances read = HledgerBalances(books.Scratch(), Journal());
    EXPECT_EQ(read.count(kUnnumbered), 0u) << "an account out of balance";
    for (const auto& [account, pence] : expected) {
      EXPECT_EQ(read.count(account) ? read[account] : 0, pence)
          << "account " << account;
      read.erase(account);
    }
    EXPECT_TRUE(read.empty()) << "hledger knows accounts the file has not";
    return Slurp(Journal());
  }

  // ledger, where installed, reads the same journal without a complaint.
  void ExpectLedgerReads() {
    if (!OnPath("ledger")) return;
    const Outcome outcome = RunShell(
        books.Scratch(), "ledger -f " + ShellQuoted(Journal()) + " balance");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
  }

  int LastRecord() const {
    return DecodeControl(StoredRecord(books.File(kPostingFileName),
                                      kStoredPostingLength, 1))
        .last_record;
  }

  DemoBooks books;
};

TEST_F(ExportTest, DemoJournalGivesEveryAccountItsBalance) {
  const std::map<std::string, std::string> before = books.Content();
  const std::string journal = ExportAndCompare();
  ExpectLedgerReads();
  EXPECT_EQ(books.Content(), before) << "the export changed the books";
  EXPECT_NE(journal.find(" Brought forward\n    0"), std::string::npos);
  // Each posting once: a leg line per record in use, after the opening.
  std::size_t legs = 0;
  std::size_t opening_legs = 0;
  bool in_opening = false;
  std::istringstream lines(journal);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(" Brought forward") != std::string::npos) in_opening = true;
    if (line.empty()) in_opening = false;
    if (line.rfind("    ", 0) == 0) ++(in_opening ? opening_legs : legs);
  }
  std::size_t brought_forward = 0;
  for (const StoredAccount& account : ReadLedger(books.Folder()).accounts)
    brought_forward += std::llround(account.brought_forward * 100) != 0;
  EXPECT_EQ(opening_legs, brought_forward);
  EXPECT_EQ(legs, static_cast<std::size_t>(LastRecord() - 1));
}

// References that mean something to the journal tools: a comment start,
// quotes, brackets (a posting date), a code, a status mark and tag marks. The
// first line also has an amount above a thousand.
TEST_F(ExportTest, PostingRunWithAwkwardReferencesKeepsBalancesAndLines) {
  const int first = LastRecord() + 1;
  auto h = books.MakeHarness();
  const std::string keys =
      "\r" +
      LineKeys("150625", "62", "A;B", "12345.67", "1", "\"Q\"", "12345.67") +
      LineKeys("", "7", "[X]", "25.50", "", "", "") +
      LineKeys("", "", "", "", "62", "(C)", "25.50") +
      LineKeys("", "18", "*S", "10", "61", ":T:", "10") + "E\r" + "E\r" + "N" +
      kLeaveSession;
  const SessionResult result = h->Run("LGPOST", keys);
  ASSERT_EQ(result.status, 0) << result.message;
  ASSERT_EQ(LastRecord(), first + 5);

  const std::string journal = ExportAndCompare();
  ExpectLedgerReads();
  const std::string r0 = std::to_string(first);
  EXPECT_NE(journal.find("\n2025-06-15 (" + r0 +
                         ") A,B / \"Q\"\n"
                         "    062 BANK CURRENT ACCOUNT                "
                         "12345.67 GBP\n"
                         "    001 SALES - GOODS                      "
                         "-12345.67 GBP\n"),
            std::string::npos)
      << journal.substr(journal.find("\n2025-06-15 (" + r0));
  // The two one-sided lines balance each other: one transaction.
  EXPECT_NE(
      journal.find("(" + std::to_string(first + 2) + ") [X] / (C)\n    007 "),
      std::string::npos);
  EXPECT_NE(journal.find("(" + std::to_string(first + 4) + ") *S / :T:\n"),
            std::string::npos);

  // hledger sees those descriptions and codes, and every posting on the
  // day it was posted: no reference became a comment, a date or a status.
  const Outcome print =
      RunShell(books.Scratch(), "hledger -f " + ShellQuoted(Journal()) +
                                    " print -O csv date:2025-06-15");
  ASSERT_EQ(print.status, 0) << print.err;
  const auto rows = CsvRows(print.out);
  ASSERT_FALSE(rows.empty());
  const auto column = [&](const std::string& name) {
    for (std::size_t i = 0; i < rows[0].size(); ++i)
      if (rows[0][i] == name) return i;
    ADD_FAILURE() << "no column " << name;
    return std::size_t{0};
  };
  std::map<std::string, std::string> descriptions;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i][column("date")], "2025-06-15");
    EXPECT_EQ(rows[i][column("status")], "");
    descriptions[rows[i][column("code")]] = rows[i][column("description")];
  }
  EXPECT_EQ(descriptions[r0], "A,B / \"Q\"");
  EXPECT_EQ(descriptions[std::to_string(first + 2)], "[X] / (C)");
  EXPECT_EQ(descriptions[std::to_string(first + 4)], "*S / :T:");
}

TEST_F(ExportTest, AfterTheMonthEndOnlyTheBroughtForwardRemains) {
  auto h = books.MakeHarness();
  ASSERT_EQ(h->Run("LGMONTH", "Y\rN\r" + kLeaveSession).status, 0);
  ASSERT_EQ(LastRecord(), 1);
  const std::string journal = ExportAndCompare();
  ExpectLedgerReads();
  EXPECT_EQ(journal.find(" ("), std::string::npos) << "a posting was left";

  const Outcome csv = books.Export("--csv");
  EXPECT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.out,
            "record,account,account name,date,reference,amount,"
            "running balance\r\n");
}

// The final accounts post closing values, depreciation and the closing of
// the trading and profit and loss accounts, then carry the year forward
// with the closing values reversed as the new year's first postings.
TEST_F(ExportTest, AfterTheFinalAccountsEveryAccountStillAgrees) {
  const AccountChart chart = StandardChart(BusinessKind::kCompany);
  const auto account = [&](const char* name) {
    return std::to_string(chart.AccountNamed(name));
  };
  const std::string start = DemoYearStart(kBooksDay).Text();
  const std::string keys =
      "YF\r" + start.substr(0, 2) + start.substr(3, 2) + start.substr(6, 2) +
      "\r" + "1\r" + account("STOCK - GOODS FOR RESALE") + "\r25120.00\r" +
      "3\r1500.00\r" + "4\r" + account("LIGHT AND HEAT") + "\r420.00\r" +
      "E\rE\r" + "E\rE\r";
  auto h = books.MakeHarness();
  const SessionResult result = h->Run("LGACCPRD", keys);
  ASSERT_EQ(result.status, 0) << result.message << "\n" << h->ScreenText();
  ASSERT_GT(LastRecord(), 1) << "the new year starts with postings";
  ExportAndCompare();
  ExpectLedgerReads();
}

// Books that do not balance still give a journal the tools read: the
// difference is set against an account of its own, and said.
TEST_F(ExportTest, BooksOutOfBalanceAreSaidAndBalancedAgainstAnAccount) {
  auto records = Records(books.File(kAccountFileName), kStoredAccountLength);
  StoredAccount petty_cash = DecodeAccount(records[63]);
  petty_cash.brought_forward += 1.5;
  records[63] = EncodeAccount(petty_cash);
  WriteRecords(books.File(kAccountFileName), records);

  const Outcome outcome = books.Export("--output " + ShellQuoted(Journal()));
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(outcome.err.find("acct: warning: the balances brought forward do "
                             "not balance: 1.50 is set against \"OUT OF "
                             "BALANCE\""),
            std::string::npos)
      << outcome.err;
  const Balances read = HledgerBalances(books.Scratch(), Journal());
  ASSERT_EQ(read.count(kUnnumbered), 1u);
  EXPECT_EQ(read.at(kUnnumbered), -150);
  ExpectLedgerReads();
}

}  // namespace
}  // namespace books::testing
