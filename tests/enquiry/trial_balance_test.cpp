// The trial balance on the screen (LGTRIAL) and from `acct report`: the
// lines of a known ledger, paging, going to an account, the printed pages,
// totals that do not agree, and a ledger held by a writer.
#include <gtest/gtest.h>

#include <sstream>

#include "report/trial_balance_report.h"
#include "screen/key_source.h"
#include "storage/file_lock.h"
#include "storage/file_table.h"
#include "tests/enquiry/enquiry_books.h"

namespace books::testing {
namespace {

// Cursor keys as strings of one character, so that they can be joined to typed text in the keys of
// a run.
const std::string kPageDown(1, static_cast<char>(kKeyPageDown));
const std::string kPageUp(1, static_cast<char>(kKeyPageUp));
const std::string kDown(1, static_cast<char>(kKeyDown));

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

// For text of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so everything is
// erased.
std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Fills a row out to the 80 columns of the screen; longer text would be cut there.
std::string Padded(std::string text) {
  text.resize(80, ' ');
  return text;
}

// 70 accounts: 1 to 58 brought forward at 10.00 each, 60 a credit of
// 585.00 with no postings, 62 and 63 posted 100.00 either way, 64 brought
// forward at 5.00 and posted back to nothing. 61 lines in all: two printed
// pages.
class TrialBalanceTest : public ::testing::Test {
 protected:
  // Both sides come to 685.00. The debits are 57 accounts at 10.00, account 5 at 15.00 and account
  // 62 at 100.00; the credits are 585.00 and 100.00. Accounts 59, 61 and 64 to 70 stand at nothing
  // and get no line, which leaves 58 + 3 = 61.
  TrialBalanceTest() : books(h, 70) {
    std::vector<double> balances(64, 0);
    for (int n = 1; n <= 58; ++n)
      balances[static_cast<std::size_t>(n - 1)] = 10;
    balances[59] = -585;
    balances[63] = 5;
    books.BringForward(balances);
    books.Post({{62, 870301, "INV1", 100},
                {63, 870301, "INV1", -100},
                {64, 870302, "CLR", -5},
                {5, 870302, "CLR", 5}});
    // Account 5 took the 5.00: 15.00 now.
  }
  // Calls the report function directly instead of the program. The error text is kept in the
  // member, so a test can look at it after the call; the report itself is returned.
  std::string Report(ReportFormat format, int expected_status) {
    std::ostringstream out, err;
    EXPECT_EQ(ReportTrialBalance(h.session, format, out, err), expected_status)
        << err.str();
    error = err.str();
    return out.str();
  }
  Harness h;
  EnquiryBooks books;
  std::string error;
};

TEST_F(TrialBalanceTest, FirstScreenShowsTheLinesAndAgreedTotals) {
  EXPECT_EQ(h.Run("LGTRIAL", "").status, 3);
  EXPECT_EQ(h.Row(5).find("NOMINAL TRIAL BALANCE"), 28u);
  // Rows 7 to 19 hold 13 lines, and row 20 says which ones they are.
  EXPECT_EQ(h.Row(7), TrialLine(1, "ACCOUNT 1", "     10.00", false));
  EXPECT_EQ(h.Row(11), TrialLine(5, "ACCOUNT 5", "     15.00", false));
  EXPECT_EQ(h.Row(19), TrialLine(13, "ACCOUNT 13", "     10.00", false));
  EXPECT_EQ(h.Row(20), Padded(std::string(59, '-') + " Lines 1 to 13 of 61"));
  EXPECT_EQ(h.Row(21),
            Padded(Columns(
                {{1, "GRAND TOTAL"}, {41, "    685.00"}, {61, "    685.00"}})));
  EXPECT_EQ(h.Row(22), Padded("The debit and credit totals agree"));
}

TEST_F(TrialBalanceTest, PagesToTheEndAndRefusesBeyondIt) {
  EXPECT_EQ(
      h.Run("LGTRIAL", kPageDown + kPageDown + kPageDown + kPageDown).status,
      3);
  EXPECT_EQ(h.Row(7), TrialLine(49, "ACCOUNT 49", "     10.00", false));
  EXPECT_EQ(h.Row(17), TrialLine(60, "ACCOUNT 60", "    585.00", true));
  EXPECT_EQ(h.Row(18), TrialLine(62, "ACCOUNT 62", "    100.00", false));
  EXPECT_EQ(h.Row(19), TrialLine(63, "ACCOUNT 63", "    100.00", true));
  EXPECT_NE(h.Row(20).find("- Lines 49 to 61 of 61"), std::string::npos);
  EXPECT_EQ(h.Bells(), 0);

  // A separate harness, so its bells are counted from nothing. Both lines fit on one screen, and
  // each of the three keys is refused with a bell.
  Harness again;
  EnquiryBooks more(again, 70);
  more.BringForward({10, 10});
  EXPECT_EQ(again.Run("LGTRIAL", kPageDown + kDown + kPageUp).status, 3);
  EXPECT_EQ(again.Bells(), 3);  // two lines: nothing to move to
}

TEST_F(TrialBalanceTest, GoesToAnAccountAndSaysWhenItHasNoLine) {
  // Account 20 is moved to the top row. That is possible because 20 lies before 49, the last line
  // a screen can start with.
  EXPECT_EQ(h.Run("LGTRIAL", "A20\r").status, 3);
  EXPECT_EQ(h.Row(7), TrialLine(20, "ACCOUNT 20", "     10.00", false));
  EXPECT_EQ(h.Row(24).substr(0, 30), "Cursor keys, PgUp, PgDn scroll");

  Harness other;
  EnquiryBooks same(other, 70);
  // Only accounts 1 and 4 have lines. Account 2 exists but has none, so the list stays where it
  // was and a hint says why.
  same.BringForward({10, 0, 0, -10});
  EXPECT_EQ(other.Run("LGTRIAL", "A2\r").status, 3);
  EXPECT_EQ(other.Row(7), TrialLine(1, "ACCOUNT 1", "     10.00", false));
  EXPECT_EQ(other.Row(8), TrialLine(4, "ACCOUNT 4", "     10.00", true));
  EXPECT_NE(Joined(other.LogEvents("hint")).find("Account 2 has no balance"),
            std::string::npos);

  Harness refused;
  EnquiryBooks few(refused, 70);
  // One beyond the 70 accounts of the ledger, which gets a different hint from an account that
  // merely has no balance.
  EXPECT_EQ(refused.Run("LGTRIAL", "A71\r").status, 3);
  EXPECT_EQ(refused.Bells(), 1);
  EXPECT_NE(
      Joined(refused.LogEvents("hint")).find("Account 71 is not in the ledger"),
      std::string::npos);
}

TEST_F(TrialBalanceTest, PrintsTwoPagesInTheFinalRunsLayout) {
  EXPECT_EQ(h.Run("LGTRIAL", "P").status, 3);
  const std::vector<std::string> lines = h.PrintedLines();
  // Guards the indexing below, which would otherwise read past the end of a short print. The exact
  // count is checked last.
  ASSERT_GE(lines.size(), 80u);
  std::string page_line(80, ' ');
  // replace changes page_line itself and returns it, so the check for page 2 writes over "PAGE 1"
  // in the same string. This works because both texts are six characters long.
  page_line.replace(0, 8, "15.03.87");
  EXPECT_EQ(lines[0], "\f" + std::string(31, ' ') + "TEST COMPANY LTD");
  EXPECT_EQ(lines[1], page_line.replace(70, 6, "PAGE 1"));
  EXPECT_EQ(lines[2], std::string(29, ' ') + "NOMINAL TRIAL BALANCE");
  EXPECT_EQ(lines[5],
            "       ACCOUNT                               DEBIT              "
            "CREDIT");
  EXPECT_EQ(lines[7], "");
  // Eight lines of heading come before this one, so the 52 lines of the page stand at 8 to 59.
  EXPECT_EQ(lines[8], TrialLine(1, "ACCOUNT 1", "     10.00", false));
  // 52 lines to a page: account 52 ends page 1.
  EXPECT_EQ(lines[59], TrialLine(52, "ACCOUNT 52", "     10.00", false));
  EXPECT_EQ(lines[60].substr(0, 1), "\f");
  EXPECT_EQ(lines[61], page_line.replace(70, 6, "PAGE 2"));
  // Page 2 starts at 60 and its first account line, the 53rd of the list, stands at 68. Account 60
  // is the 59th, so it is at 68 + 6 = 74. Accounts 62 and 63 follow, then the three lines of the
  // totals.
  EXPECT_EQ(lines[74], TrialLine(60, "ACCOUNT 60", "    585.00", true));
  EXPECT_EQ(lines[77], std::string(80, '-'));
  EXPECT_EQ(lines[78],
            Padded(Columns(
                {{1, "GRAND TOTAL"}, {41, "    685.00"}, {61, "    685.00"}})));
  EXPECT_EQ(lines[79], std::string(80, '='));
  EXPECT_EQ(lines.size(), 80u);
  // The screen comes back after the print.
  EXPECT_EQ(h.Row(7), TrialLine(1, "ACCOUNT 1", "     10.00", false));
}

TEST_F(TrialBalanceTest, TotalsThatDoNotAgreeNameTheFirstAccountOutOfStep) {
  // Raising the stored balance from 10.00 to 40.00 without a posting puts the debits 30.00 above
  // the credits. The other accounts are written back as read, so account 7 is the only one out of
  // step.
  StoredAccount seven = books.files.Account(7);
  seven.balance = 40;  // its chain says 10.00: nothing posted
  std::vector<StoredAccount> accounts;
  for (int n = 1; n <= 70; ++n)
    accounts.push_back(n == 7 ? seven : books.files.Account(n));
  books.files.WriteAccounts(accounts);
  EXPECT_EQ(h.Run("LGTRIAL", "").status, 3);
  EXPECT_EQ(h.Row(22),
            Padded("THE TOTALS DO NOT AGREE: the debits exceed the credits by "
                   "30.00"));
  // Compares only the part that names the account; the reason after it is checked in the error
  // text of the report.
  EXPECT_EQ(h.Row(23).substr(0, 30), "First out of step: account 7: ");
  EXPECT_NE(h.Schemes(22)[0], h.Schemes(21)[0]);  // reverse, to stand out

  // The report is still written when the totals differ, but it ends with a status of its own and
  // puts the warning in the error stream.
  Report(ReportFormat::kText, kExitTotalsDisagree);
  EXPECT_NE(error.find("THE TOTALS DO NOT AGREE"), std::string::npos);
  EXPECT_NE(error.find("First out of step: account 7: it has no postings"),
            std::string::npos);
}

TEST_F(TrialBalanceTest, ReportWritesTheSameLinesAsTextAndCsv) {
  const std::string text = Report(ReportFormat::kText, 0);
  std::istringstream lines(text);
  std::vector<std::string> got;
  for (std::string line; std::getline(lines, line);) got.push_back(line);
  // Seven lines of heading, the 61 accounts and three lines for the totals. The text has no pages,
  // so account 60, the 59th line, stands at 7 + 58 = 65.
  ASSERT_EQ(got.size(), 7u + 61u + 3u);
  EXPECT_EQ(got[0], std::string(31, ' ') + "TEST COMPANY LTD");
  EXPECT_EQ(got[1], "15.03.87");
  // The report leaves out the blanks at the end of a line that the screen and the printed pages
  // carry.
  EXPECT_EQ(got[7], Trimmed(TrialLine(1, "ACCOUNT 1", "     10.00", false)));
  EXPECT_EQ(got[65], Trimmed(TrialLine(60, "ACCOUNT 60", "    585.00", true)));
  EXPECT_EQ(
      got[69],
      Columns({{1, "GRAND TOTAL"}, {41, "    685.00"}, {61, "    685.00"}}));
  EXPECT_EQ(got[70], std::string(80, '='));

  const std::string csv = Report(ReportFormat::kCsv, 0);
  // The 47 characters are the header of 27 and the first row of 20, line ends included. A debit
  // leaves the credit field empty, so the row ends with a comma.
  EXPECT_EQ(csv.substr(0, 47),
            "account,name,debit,credit\r\n1,ACCOUNT 1,10.00,\r\n");
  EXPECT_NE(csv.find("\r\n60,ACCOUNT 60,,585.00\r\n"), std::string::npos);
  // Starting at size - 3 passes over the line end that closes the file, so rfind stops at the one
  // before it, and the last row begins two characters later.
  EXPECT_EQ(csv.substr(csv.rfind("\r\n", csv.size() - 3) + 2),
            ",GRAND TOTAL,685.00,685.00\r\n");
}

// Which balances show, and on which side: what rounds to a penny shows.
TEST(TrialBalanceLimits, BalancesNearZero) {
  struct Case {
    double balance;
    std::string row;  // the CSV row, or empty when not listed
  };
  // A balance of 0.009 gets no row on either side, while 0.01 gets one. A credit is written
  // without its sign in the credit field, and large amounts have two decimals and no separators.
  const Case cases[] = {{0.009, ""},
                        {-0.009, ""},
                        {0.01, "1,ACCOUNT 1,0.01,"},
                        {-0.01, "1,ACCOUNT 1,,0.01"},
                        {1234567.891, "1,ACCOUNT 1,1234567.89,"}};
  for (const Case& c : cases) {
    Harness h;
    EnquiryBooks books(h, 3);
    books.BringForward({c.balance});
    std::ostringstream out, err;
    // The status is not checked: an account listed alone has nothing on the other side to agree
    // with.
    ReportTrialBalance(h.session, ReportFormat::kCsv, out, err);
    const std::string csv = out.str();
    // Takes the row after the header. When no account is listed, that row is already the grand
    // total, which is what the unlisted cases expect.
    const std::size_t first = csv.find("\r\n") + 2;
    const std::string row = csv.substr(first, csv.find("\r\n", first) - first);
    if (c.row.empty())
      EXPECT_EQ(row, ",GRAND TOTAL,0.00,0.00") << c.balance;
    else
      EXPECT_EQ(row, c.row) << c.balance;
  }
}

TEST_F(TrialBalanceTest, ReportWaitsForAWriterAndThenGivesUp) {
  FileTable writer;
  // A second file table stands in for another program. It takes the write range alone, so the
  // report cannot read the ledger until the range is given up.
  writer.Open(9, books.files.AccountPath(), 64);
  ASSERT_TRUE(writer.Lock(9, kWriteRange, LockKind::kAlone,
                          std::chrono::milliseconds(0)));
  std::ostringstream out, err;
  EXPECT_EQ(ReportTrialBalance(h.session, ReportFormat::kText, out, err,
                               std::chrono::milliseconds(50)),
            6);
  // No heading or partial list may come out when the wait of 50 milliseconds ends in vain.
  EXPECT_EQ(out.str(), "");
  EXPECT_NE(err.str().find("is being written by another program"),
            std::string::npos);
  // Closing the file also gives up the lock, so the same call now succeeds with the same short
  // wait.
  writer.Close(9);
  EXPECT_EQ(ReportTrialBalance(h.session, ReportFormat::kText, out, err,
                               std::chrono::milliseconds(50)),
            0);
}

}  // namespace
}  // namespace books::testing
