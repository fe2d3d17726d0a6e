// The run register and the reversal of a posting run (LGREVERS): a run
// posted by LGPOST is registered with it and reversed whole, leaving every
// balance as before it; a run is reversed once only; runs posted before
// the register are found among the postings; a run from before the month
// end, and a damaged register, are refused in words.
#include <gtest/gtest.h>

#include <cstdio>

#include "nominal/run_register.h"
#include "storage/text_file.h"
#include "startup/check_command.h"
#include "tests/enquiry/enquiry_books.h"
#include "tests/kit/file_bytes.h"

namespace books::testing {
namespace {

// Three lines of two sides each, narrative "RENT".
std::string ThreeLineRunKeys() {
  // Each line gives the debit side first and then the credit side: 100.00 from account 5 to 3,
  // 25.50 from 6 to 4, 40.00 from 1 to 2. That makes six postings and totals of 165.50. The second
  // and third lines leave the date empty.
  return "\r" + LineKeys("010387", "3", "INV1", "100", "5", "CR1", "100") +
         LineKeys("", "4", "", "25.50", "6", "", "25.50") +
         LineKeys("", "2", "PAY", "40", "1", "PAY", "40") + "E\r" +
         "RENT\rE\r" + "N" + kLeaveSession;
}

// Reverses `run` and leaves.
std::string ReverseKeys(const std::string& run) {
  // The Y goes between the run and the final E. The tests that expect a refusal type their keys
  // without it.
  return run + "\rYE\r" + kLeaveSession;
}

// The session date as the register writes it, YYMMDD.
std::string DateDigitsOf(const SessionContext& session) {
  // The zeros on the left matter: a date in 2005 would be held as 50301 and has to be written as
  // 050301.
  char digits[16];
  std::snprintf(digits, sizeof digits, "%06d",
                static_cast<int>(session.session_date_number));
  return digits;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

class RunReversalTest : public ::testing::Test {
 protected:
  // The balances brought forward add up to nothing, 500 against 200 and 300, so the books agree
  // before any run is posted.
  RunReversalTest() : books(h, 6) {
    books.BringForward({500, 0, -200, 0, -300, 0});
  }

  // Reads the account file anew at each call, so two results compare what is stored. They can be
  // compared exactly, because 100, 25.50 and 40 have exact binary values and cancel without a
  // remainder.
  std::vector<double> Balances() const {
    std::vector<double> balances;
    for (int n = 1; n <= 6; ++n)
      balances.push_back(books.files.Account(n).balance);
    return balances;
  }
  std::string Register() const { return ReadBytes(RunRegisterPath(h.session)); }

  // Must stay above books, which is built from it: members are constructed in the order they are
  // declared.
  Harness h;
  EnquiryBooks books;
};

TEST_F(RunReversalTest, ReversesAThreeLineRunWholeAndRegistersBoth) {
  const std::vector<double> before = Balances();
  // The fixture posts nothing through LGPOST, so there is no register yet and the entry found
  // below must come from this run.
  EXPECT_FALSE(FileExists(RunRegisterPath(h.session)));
  ASSERT_EQ(h.Run("LGPOST", ThreeLineRunKeys()).status, 0);
  EXPECT_NE(Balances(), before);
  // A company without the register has it made by its first run.
  EXPECT_EQ(Register().substr(0, 18),
            "LAST 1\n1 " + DateDigitsOf(h.session) + " 2 ");

  // LGPOST has printed its own report by now. Counting the lines first lets the reversal's report
  // be cut out from what follows.
  const std::size_t printed_before = h.PrintedLines().size();
  ASSERT_EQ(h.Run("LGREVERS", ReverseKeys("1")).status, 0);
  EXPECT_EQ(Balances(), before);
  // The run took records 2 to 7 and its reversal 8 to 13: the first postings stay in the file and
  // six opposite ones are added.
  EXPECT_EQ(books.files.Control().last_record, 13);

  const std::vector<std::string> lines = h.PrintedLines();
  const std::vector<std::string> report(lines.begin() + printed_before,
                                        lines.end());
  // Seven lines of heading, three of postings, four around the totals and one for the narrative.
  // The posting lines therefore start at 7, the totals stand at 11 and the narrative at 14.
  ASSERT_EQ(report.size(), 7u + 3u + 4u + 1u);
  EXPECT_NE(report[2].find("NOMINAL POSTINGS"), std::string::npos);
  const std::string today = h.session.session_date;
  // The first line with its sides exchanged: account 5, credited before, is now debited, and
  // account 3 is credited. Each reference gets an R in front, so CR1 becomes RCR1.
  EXPECT_EQ(report[7], Columns({{1, " 1 "},
                                {8, today},
                                {20, " 5 "},
                                {28, "RCR1"},
                                {36, "    100.00"},
                                {53, " 3 "},
                                {61, "RINV1"},
                                {69, "    100.00"}}));
  EXPECT_EQ(
      report[11],
      Columns({{1, "POSTING TOTALS"}, {36, "    165.50"}, {69, "    165.50"}}));
  EXPECT_EQ(report[14], "Reversal of run 1");

  const std::string date = DateDigitsOf(h.session);
  EXPECT_EQ(Register().substr(0, 7), "LAST 2\n");
  // Run 1 keeps its 0 0 after it is reversed. The link is held by run 2 alone, whose entry names
  // records 2 to 7.
  EXPECT_NE(Register().find(" 0 0 - \"RENT\"\n2 " + date + " 8 13 "),
            std::string::npos);
  EXPECT_NE(Register().find(" 2 7 - \"Reversal of run 1\"\nEND\n"),
            std::string::npos);
  // Only findings on files whose path starts with NOM in the test's folder count against the run;
  // findings on other files are let pass.
  for (const Finding& finding : CheckBooks(h.session).findings)
    EXPECT_EQ(finding.file.find(h.Dir().File("NOM")), std::string::npos)
        << finding.Line();
}

TEST_F(RunReversalTest, ARunIsReversedOnceOnly) {
  ASSERT_EQ(h.Run("LGPOST", ThreeLineRunKeys()).status, 0);
  ASSERT_EQ(h.Run("LGREVERS", ReverseKeys("1")).status, 0);
  // Copied after the first reversal, so the comparisons below show that the refused one wrote to
  // none of the three files.
  const std::string accounts = ReadBytes(books.files.AccountPath());
  const std::string postings = ReadBytes(books.files.PostingPath());
  const std::string runs = Register();

  EXPECT_EQ(h.Run("LGREVERS", "1\rE\r" + kLeaveSession).status, 0);
  EXPECT_EQ(h.Bells(), 1);
  EXPECT_NE(
      Joined(h.LogEvents("hint")).find("Run 1 is reversed already, by run 2"),
      std::string::npos);
  EXPECT_EQ(ReadBytes(books.files.AccountPath()), accounts);
  EXPECT_EQ(ReadBytes(books.files.PostingPath()), postings);
  EXPECT_EQ(Register(), runs);
}

TEST_F(RunReversalTest, FindsRunsPostedBeforeTheRegisterAndReversesOne) {
  // Two lines posted without a register, and a leg that balances nothing.
  books.Post({{3, 870301, "OLD1", 10},
              {5, 870301, "OLD1", -10},
              {4, 870302, "OLD2", 7},
              {6, 870302, "OLD2", -7},
              {2, 870303, "ODD", 1}});
  // The keys end before the program is left, which gives status 3 and keeps its screen for the
  // checks. The postings took records 2 to 6, and a found run is called P and its first record: P2
  // and P4. The odd leg in record 6 makes no run, so row 9 is blank.
  ASSERT_EQ(h.Run("LGREVERS", "").status, 3);
  EXPECT_EQ(h.Row(7).substr(0, 24), "P2     01.03.87   2     ");
  EXPECT_NE(h.Row(7).find("found among the postings"), std::string::npos);
  EXPECT_EQ(h.Row(8).substr(0, 2), "P4");
  EXPECT_EQ(h.Row(9).substr(0, 20), std::string(20, ' '));

  // Account 3 belongs to P2 and must not move when P4 is reversed.
  const double third = books.files.Account(3).balance;
  // The run's name is accepted in small letters too.
  ASSERT_EQ(h.Run("LGREVERS", ReverseKeys("p4")).status, 0);
  EXPECT_EQ(books.files.Account(3).balance, third);
  EXPECT_EQ(books.files.Account(4).balance, 0);
  EXPECT_EQ(books.files.Account(6).balance, 0);
  // The reversal is the first entry of a new register, so it is run 1. It names records 4 to 5 as
  // those it reverses, and the second attempt is refused on the strength of that.
  EXPECT_NE(Register().find(" 4 5 - \"Reversal of postings 4 to 5\"\n"),
            std::string::npos);
  EXPECT_EQ(h.Run("LGREVERS", "P4\rE\r" + kLeaveSession).status, 0);
  EXPECT_NE(
      Joined(h.LogEvents("hint")).find("Run P4 is reversed already, by run 1"),
      std::string::npos);
}

TEST_F(RunReversalTest, ARunBeforeTheMonthEndIsRefusedInWords) {
  ASSERT_EQ(h.Run("LGPOST", ThreeLineRunKeys()).status, 0);
  ASSERT_EQ(h.Run("LGMONTH", "Y\rN\r" + kLeaveSession).status, 0);
  // The next run takes the records the month end gave up: the entry of
  // run 1 no longer names postings of the books, and goes.
  ASSERT_EQ(h.Run("LGPOST", ThreeLineRunKeys()).status, 0);
  // An entry starts on a new line with its number, so this finds run 1 wherever it stands. The
  // second run passing too shows that it was not given the number 1 again.
  EXPECT_EQ(Register().find("\n1 "), std::string::npos);
  // Taken after the second run, so that only a write by LGREVERS could make a difference.
  const std::string postings = ReadBytes(books.files.PostingPath());

  EXPECT_EQ(h.Run("LGREVERS", "1\rE\r" + kLeaveSession).status, 0);
  EXPECT_NE(
      Joined(h.LogEvents("hint"))
          .find("Run 1 was posted before the last month end: its postings "
                "are no longer in the posting file"),
      std::string::npos);
  EXPECT_EQ(ReadBytes(books.files.PostingPath()), postings);
}

TEST_F(RunReversalTest, ADamagedRegisterStopsNoRunButIsPostedOverByNone) {
  WriteBytes(RunRegisterPath(h.session), "LAST 1\n1 870301 2 3\n");
  const std::string postings = ReadBytes(books.files.PostingPath());
  // A valid, balanced line is typed, so the damaged register is the only reason for the posting
  // file to stay as it was.
  ASSERT_EQ(
      h.Run("LGPOST",
            "\r" + LineKeys("010387", "3", "INV1", "100", "5", "CR1", "100") +
                "E\r" + " " + "N" + kLeaveSession)
          .status,
      0);
  EXPECT_NE(
      Joined(h.LogEvents("hint"))
          .find("The run register is damaged: " + RunRegisterPath(h.session) +
                ": line 2 is not a run of the register"),
      std::string::npos);
  EXPECT_EQ(ReadBytes(books.files.PostingPath()), postings);

  // Collects the findings on the ledger's files into one text. Comparing it whole proves that the
  // register's damage is the only finding there, and that it is reported once.
  std::string said;
  for (const Finding& finding : CheckBooks(h.session).findings)
    if (finding.file.find(h.Dir().File("NOM")) == 0)
      said += finding.Line() + "\n";
  EXPECT_EQ(said, RunRegisterPath(h.session) +
                      ": line 2 is not a run of the register\n");
  EXPECT_EQ(h.Run("LGREVERS", "").status, 3);
  EXPECT_NE(h.ScreenText().find("The run register is damaged"),
            std::string::npos);
}

}  // namespace
}  // namespace books::testing
