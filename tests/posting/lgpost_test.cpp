// LGPOST end to end: keys in, screen, printer and ledger files checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "storage/text_file.h"
#include "tests/nominal/flush_printer.h"
#include "tests/nominal/ledger_fixture.h"
#include "tests/posting/posting_keys.h"

namespace books::testing {
namespace {

// Plays posting runs through LGPOST as scripted keys and checks the screen rows, bells, printed
// lines, log events and ledger records that come out. A full script presses Enter at the question
// between runs, types lines until E, goes through the correction dialogue if the totals differ,
// types the narrative until E and answers the question with N. A script that stops short ends with
// status 3 and leaves the prompt it reached on the screen to be checked. The tables of cases build
// a fresh harness and ledger of six accounts for each case, so bells and balances start from zero.
// Record 1 of the posting file is the control record, so an empty ledger has a last record of 1
// and its first posting goes into record 2.
const std::string kDashes(79, '-');

class LgPostTest : public ::testing::Test {
 protected:
  LgPostTest() : files(h, 6) {}
  std::vector<std::string> ReportLines() const { return h.PrintedLines(); }
  // Members are built in the order they are declared, so h has to stand before files, which is
  // built from it.
  Harness h;
  LedgerFiles files;
};

TEST_F(LgPostTest, BalancedRunIsPostedAndReported) {
  const std::string keys =
      "\r" + LineKeys("010387", "3", "INV1", "100", "5", "CR1", "100") +
      LineKeys("", "4", "", "25.50", "", "", "") +
      LineKeys("", "", "", "", "6", "", "25.50") + "E\r" +
      "FIRST NARRATIVE LINE\r\rE\r" + "N" + kLeaveSession;
  const SessionResult result = h.Run("LGPOST", keys);
  ASSERT_EQ(result.status, 0) << result.message;
  EXPECT_EQ(h.LogEvents("transfer"),
            (std::vector<std::string>{"transfer LGPOST", "transfer LGMENU",
                                      "transfer TOPMENU"}));
  EXPECT_EQ(h.Bells(), 0);
  const std::string centred(31, ' ');
  // Other tests index into this layout. Seven heading lines come first, so line n of a run is
  // element 6 + n. A run of n lines has its rule at 7 + n and its totals at 8 + n, followed by the
  // double rule and an empty line before the narrative.
  const std::vector<std::string> expected = {
      "\f" + centred + "TEST COMPANY LTD",
      "15.03.87",
      centred + "NOMINAL POSTINGS",
      "",
      kDashes,
      "Line     Date       Acc.    Ref.        Debit        Acc     Ref    "
      "     Credit",
      kDashes,
      Columns({{1, " 1 "},
               {8, "01.03.87"},
               {20, " 3 "},
               {28, "INV1"},
               {36, "    100.00"},
               {53, " 5 "},
               {61, "CR1"},
               {69, "    100.00"}}),
      Columns({{1, " 2 "},
               {8, "01.03.87"},
               {20, " 4 "},
               {28, "INV1"},
               {36, "     25.50"}}),
      Columns({{1, " 3 "},
               {8, "01.03.87"},
               {53, " 6 "},
               {61, "CR1"},
               {69, "     25.50"}}),
      kDashes,
      Columns({{1, "POSTING TOTALS"}, {36, "    125.50"}, {69, "    125.50"}}),
      std::string(79, '='),
      "",
      "FIRST NARRATIVE LINE",
      "",
  };
  EXPECT_EQ(ReportLines(), expected);
  // Debits positive, credits negative, in the order of the run.
  const std::vector<std::pair<int, double>> postings = {
      {3, 100}, {5, -100}, {4, 25.5}, {6, -25.5}};
  for (std::size_t i = 0; i < postings.size(); ++i) {
    const int r = static_cast<int>(i) + 2;
    const auto [account, amount] = postings[i];
    EXPECT_EQ(files.Chain(account), (std::vector<int>{r}));
    EXPECT_DOUBLE_EQ(files.Posting(r).amount, amount);
    EXPECT_DOUBLE_EQ(files.Account(account).balance, amount);
    // The date is kept as a number of the form yymmdd. 870301 is well below 2 to the 24th, so a
    // float holds it exactly and equality is a fair test.
    EXPECT_EQ(files.Posting(r).date, 870301.0f);
  }
  // References are stored padded with blanks to six characters, unlike the printed ones.
  EXPECT_EQ(files.Posting(4).reference, "INV1  ");
  EXPECT_EQ(files.Posting(5).reference, "CR1   ");
  EXPECT_EQ(files.Control().last_record, 5);
  // Files left open here would stay open after the session had left the posting program and the
  // menus.
  EXPECT_TRUE(h.platform().files.OpenNumbers().empty());
}

TEST_F(LgPostTest, UnbalancedRunIsCorrectedThroughTheDialogue) {
  // Line 1's credit is amended to 95, still short; then line 2 is added at
  // the end by its number with the missing credit of 5.
  const std::string keys =
      "\r" + LineKeys("010387", "3", "INV1", "100", "5", "CR1", "90") + "E\r" +
      "1\r" + "\r\r\r\r\r\r95\r" + "2\r" +
      LineKeys("", "", "", "", "1", "Y", "5") + "E\r" + "N" + kLeaveSession;
  const SessionResult result = h.Run("LGPOST", keys);
  ASSERT_EQ(result.status, 0) << result.message;
  EXPECT_EQ(h.Bells(), 0);
  EXPECT_DOUBLE_EQ(files.Account(3).balance, 100);
  EXPECT_DOUBLE_EQ(files.Account(5).balance, -95);
  EXPECT_DOUBLE_EQ(files.Account(1).balance, -5);
  EXPECT_EQ(files.Posting(4).reference, "Y     ");
  const std::vector<std::string> lines = ReportLines();
  ASSERT_GE(lines.size(), 12u);
  // Columns are counted from 1 and string positions from 0, so position 52 is column 53, where the
  // credit side begins.
  EXPECT_EQ(lines[7].substr(52), " 5      CR1          95.00");
  EXPECT_EQ(lines[8], Columns({{1, " 2 "},
                               {8, "01.03.87"},
                               {53, " 1 "},
                               {61, "Y"},
                               {69, "      5.00"}}));
  EXPECT_EQ(
      lines[10],
      Columns({{1, "POSTING TOTALS"}, {36, "    100.00"}, {69, "    100.00"}}));
}

TEST_F(LgPostTest, CorrectionPromptShowsTheDifference) {
  const std::string keys =
      "\r" + LineKeys("010387", "3", "INV1", "100", "5", "CR1", "90") + "E\r";
  EXPECT_EQ(h.Run("LGPOST", keys).status, 3);
  EXPECT_EQ(h.Row(22).substr(0, 27), "Enter incorrect line number");
  EXPECT_EQ(h.Row(23).substr(0, 54),
            "or N=Next screen, P=Previous screen, C=Cancel postings");
  // The difference is worked out for the operator: 100.00 less 90.00. The last field ends in
  // column 76, and four blanks make up the row of 80.
  EXPECT_EQ(h.Row(24), Columns({{3, "DEBITS =    100.00"},
                                {30, "CREDITS =     90.00"},
                                {55, "DIFFERENCE =     10.00"}}) +
                           std::string(4, ' '));
  EXPECT_EQ(h.Row(5).substr(0, 40), "Line     Date       Acc.    Ref.        ");
  EXPECT_EQ(h.Schemes(5).substr(0, 79), std::string(79, 'T'));
}

TEST_F(LgPostTest, CancelledRunPostsNothing) {
  // Whole files are compared, not balances, so a changed link or control record would be found
  // too.
  const auto accounts = ReadBytes(files.AccountPath());
  const auto postings = ReadBytes(files.PostingPath());
  // "N" at the confirmation is no line number: bell, and the prompt again.
  const std::string keys =
      "\r" + LineKeys("010387", "3", "INV1", "100", "5", "CR1", "90") + "E\r" +
      "C\rN\r" + "C\rY\r" + "N" + kLeaveSession;
  const SessionResult result = h.Run("LGPOST", keys);
  ASSERT_EQ(result.status, 0) << result.message;
  EXPECT_EQ(h.Bells(), 1);
  // The report's headings are held back until the run is to be posted, so a cancelled run leaves
  // the paper blank.
  EXPECT_EQ(h.Printed(), "");
  EXPECT_EQ(ReadBytes(files.AccountPath()), accounts);
  EXPECT_EQ(ReadBytes(files.PostingPath()), postings);
}

TEST_F(LgPostTest, CancelledRunGoesBackToTheQuestion) {
  // The keys stop right after the confirmation, which shows that cancelling leads to the question
  // between runs and not straight to the menu.
  const std::string keys =
      "\r" + LineKeys("010387", "3", "INV1", "100", "5", "CR1", "90") + "E\r" +
      "C\rY\r";
  EXPECT_EQ(h.Run("LGPOST", keys).status, 3);
  EXPECT_EQ(h.Row(7).substr(25, 29), "Continue posting run ? (Y/N) ");
}

std::string FifteenBalancedLines() {
  std::string keys;
  for (int i = 1; i <= 15; ++i)
    keys += LineKeys(i == 1 ? "010387" : "", std::to_string(i % 6 + 1), "R",
                     std::to_string(i), "", "", "") +
            "";
  return keys;
}

TEST_F(LgPostTest, LineSixteenOpensPageTwo) {
  const std::string keys = "\r" + FifteenBalancedLines() + "\r";
  EXPECT_EQ(h.Run("LGPOST", keys).status, 3);
  EXPECT_EQ(h.Row(7).substr(0, 15), " 16    01.03.87");
  // A page holds 15 lines, on rows 7 to 21. Turning to page 2 must wipe what page 1 left on them,
  // while the total on row 24 carries on from the lines no longer shown.
  for (int row = 8; row <= 23; ++row)
    EXPECT_EQ(h.Row(row), std::string(80, ' ')) << row;
  EXPECT_EQ(h.Row(24).substr(2, 18), "DEBITS =    120.00");
}

TEST_F(LgPostTest, PageTwoOfARunAndPagingInTheDialogue) {
  // 16 debit-only lines: the run does not balance. "P" shows page 1, "N"
  // page 2 again; "N" on the last page changes nothing. Every paging
  // answer rings the bell, as it is no line number.
  const std::string keys = "\r" + FifteenBalancedLines() +
                           LineKeys("", "1", "", "16", "", "", "") + "E\r" +
                           "P\r";
  EXPECT_EQ(h.Run("LGPOST", keys).status, 3);
  EXPECT_EQ(h.Bells(), 1);
  EXPECT_EQ(h.Row(7), Columns({{1, " 1 "},
                               {8, "01.03.87"},
                               {20, " 2 "},
                               {28, "R"},
                               {36, "      1.00"}}) +
                          std::string(35, ' '));
  EXPECT_EQ(h.Row(21).substr(0, 4), " 15 ");
}

TEST_F(LgPostTest, NextPageAndBackInTheDialogue) {
  const std::string keys = "\r" + FifteenBalancedLines() +
                           LineKeys("", "1", "", "16", "", "", "") + "E\r" +
                           "P\rN\rN\r";
  EXPECT_EQ(h.Run("LGPOST", keys).status, 3);
  EXPECT_EQ(h.Bells(), 3);
  EXPECT_EQ(h.Row(7).substr(0, 4), " 16 ");
  EXPECT_EQ(h.Row(8).substr(0, 10), std::string(10, ' '));
}

TEST_F(LgPostTest, PagingAnswersSayWhatTheyDid) {
  // 16 debit-only lines, page 2 shown: "P" turns to page 1, "P" again
  // cannot, "N" turns to page 2. Each rings the bell as no line number,
  // and the help line says whether the page was turned.
  const std::string keys = "\r" + FifteenBalancedLines() +
                           LineKeys("", "1", "", "16", "", "", "") + "E\r" +
                           "P\rP\rN\r";
  EXPECT_EQ(h.Run("LGPOST", keys).status, 3);
  EXPECT_EQ(h.Bells(), 3);
  // The range runs to 17 although the run has 16 lines, since the number after the last line is
  // accepted and adds a new one.
  EXPECT_EQ(h.LogEvents("hint "),
            (std::vector<std::string>{
                "hint Lines 1 to 15 shown; type a line number, 1 to 17",
                "hint No previous screen of lines; type a line number, 1 to "
                "17",
                "hint Lines 16 to 16 shown; type a line number, 1 to 17"}));
  // The prompt stands again under the page turned to.
  EXPECT_EQ(h.Row(22).substr(0, 27), "Enter incorrect line number");
  EXPECT_EQ(h.Row(23).substr(0, 54),
            "or N=Next screen, P=Previous screen, C=Cancel postings");
  EXPECT_EQ(h.Row(7).substr(0, 4), " 16 ");
}

TEST_F(LgPostTest, LineAddedOnANewPageThroughTheDialogue) {
  // 15 debit-only lines; line 16 is added while page 1 is shown, balancing
  // the run with a credit of 120.
  const std::string keys = "\r" + FifteenBalancedLines() + "E\r" + "16\r" +
                           LineKeys("", "", "", "", "6", "C", "120") + "E\r" +
                           "N" + kLeaveSession;
  const SessionResult result = h.Run("LGPOST", keys);
  ASSERT_EQ(result.status, 0) << result.message;
  EXPECT_DOUBLE_EQ(files.Account(6).balance, -120 + 5 + 11);
  // Fifteen debits and one credit make 16 records after the control record.
  EXPECT_EQ(files.Control().last_record, 17);
}

TEST_F(LgPostTest, EmptyRunPrintsHeadingsAndZeroTotals) {
  // The first E ends the entry before any line is typed. Totals of zero on both sides count as
  // balanced, so no correction is asked for, and the second E ends the narrative.
  const std::string keys = "\rE\rE\rN" + kLeaveSession;
  ASSERT_EQ(h.Run("LGPOST", keys).status, 0);
  const std::vector<std::string> lines = ReportLines();
  // Seven heading lines and the four closing ones, with nothing between them: the rule that would
  // follow the lines is at 7.
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[7], kDashes);
  EXPECT_EQ(
      lines[8],
      Columns({{1, "POSTING TOTALS"}, {36, "      0.00"}, {69, "      0.00"}}));
  EXPECT_EQ(files.Control().last_record, 1);
}

TEST_F(LgPostTest, AmountsAndTotalsOfTenMillionAreRefused) {
  // The limit holds for a single amount and for each side's running total. In the last case
  // 9999999 is accepted, 1 more would make the total 10000000 and is refused, and .99 then brings
  // it to 9999999.99, the largest that fits. That happens once on each side, hence two bells. A
  // carriage return inside an amount gives two answers to the same question.
  const struct {
    const char* name;
    std::string keys;
    long bells;
  } cases[] = {
      {"amount of ten million",
       LineKeys("010387", "3", "R", "10000000\r5", "5", "R", "5"), 1},
      {"largest amount",
       LineKeys("010387", "3", "R", "9999999.99", "5", "R", "9999999.99"), 0},
      {"total reaching ten million",
       LineKeys("010387", "3", "R", "9999999", "5", "R", "9999999") +
           LineKeys("", "3", "R", "1\r.99", "5", "R", "1\r.99"),
       2},
  };
  for (const auto& c : cases) {
    Harness run;
    LedgerFiles run_files(run, 6);
    const SessionResult result =
        run.Run("LGPOST", "\r" + c.keys + "E\rE\rN" + kLeaveSession);
    EXPECT_EQ(result.status, 0) << c.name << result.message;
    EXPECT_EQ(run.Bells(), c.bells) << c.name;
    EXPECT_EQ(run.Printed().find("SIZE ERROR"), std::string::npos) << c.name;
    // After a refusal the replacement amount must be the one that counts on both sides; a refused
    // amount left in one total or posting would upset this equality.
    EXPECT_DOUBLE_EQ(run_files.Account(3).balance,
                     -run_files.Account(5).balance)
        << c.name;
  }
}

TEST_F(LgPostTest, RunThatDoesNotFitIsNotPosted) {
  files.WriteControlOnly(StoredControl{0, 0, 32766, 0});
  // The file needs records up to 32766 for the control record to be sound.
  std::vector<StoredPosting> filler(32765);
  // With the control record in record 1, 32765 postings fill records 2 to 32766. The highest
  // record number is 32767, so one more posting fits, and a line with two sides needs two.
  files.WritePostings(StoredControl{0, 0, 32766, 0}, filler);
  const auto postings = ReadBytes(files.PostingPath());
  const std::string keys =
      "\r" + LineKeys("010387", "3", "R", "5", "5", "R", "5") + "E\r";
  EXPECT_EQ(h.Run("LGPOST", keys).status, 3);
  EXPECT_NE(h.Row(22).find("room for 1 posting; this run needs 2"),
            std::string::npos)
      << h.Row(22);
  EXPECT_EQ(h.Printed(), "");
  // The room is checked for the run as a whole before anything is written. Posting the debit into
  // the one free record and then stopping would leave the ledger unbalanced.
  EXPECT_EQ(ReadBytes(files.PostingPath()), postings);
  EXPECT_DOUBLE_EQ(files.Account(3).balance, 0);
}

// Damage that appears after the start (another program, a disk) is found
// before the run's first write: no side of any line is posted.
TEST_F(LgPostTest, RunOnADamagedAccountIsNotPostedAtAll) {
  const auto postings = ReadBytes(files.PostingPath());
  const auto accounts = ReadBytes(files.AccountPath());
  bool damaged = false;
  h.platform().files.SetFaultHook(
      [&](FileOperation op, int file_number, long record) {
        // The damage is done as account 5 is read for the first time, and the flag keeps it to
        // that one read. Account 3, the debit side, is sound, so a program that checked and wrote
        // one side at a time would already have posted the debit.
        if (op == FileOperation::kRead && file_number == 1 && record == 5 &&
            !damaged) {
          damaged = true;
          StoredAccount account = files.Account(5);
          account.first_posting = -1;
          account.last_posting = -1;
          std::string bytes = ReadBytes(files.AccountPath());
          const auto image = EncodeAccount(account);
          // Account records are 64 bytes long and account 1 is at the start of the file, so
          // account 5 begins at byte 4 * 64 = 256.
          bytes.replace(4 * 64, 64, std::string(image.begin(), image.end()));
          WriteBytes(files.AccountPath(), bytes);
        }
        return false;
      });
  const std::string keys =
      "\r" + LineKeys("010387", "3", "R", "5", "5", "R", "5") + "E\r";
  EXPECT_EQ(h.Run("LGPOST", keys).status, 3);
  EXPECT_NE(h.Row(22).find("damaged: account 5: its first posting -1 lies"),
            std::string::npos)
      << h.Row(22);
  EXPECT_EQ(h.Printed(), "");
  EXPECT_EQ(ReadBytes(files.PostingPath()), postings);
  std::string expected = accounts;
  // The two links lie in the four bytes from offset 46 of the record, and -1 is stored as bytes of
  // ff. These must be the only bytes that differ from the start: the program has neither posted to
  // account 3 nor tried to mend account 5.
  expected.replace(4 * 64 + 46, 4, std::string(4, '\xff'));
  EXPECT_EQ(ReadBytes(files.AccountPath()), expected);
}

TEST_F(LgPostTest, RunThatJustFitsIsPosted) {
  // One posting fewer than in the run that is refused: records 2 to 32765 are taken, the debit
  // goes into 32766 and the credit into 32767, the last there is.
  files.WritePostings(StoredControl{0, 0, 32765, 0},
                      std::vector<StoredPosting>(32764));
  const std::string keys = "\r" +
                           LineKeys("010387", "3", "R", "5", "5", "R", "5") +
                           "E\rE\rN" + kLeaveSession;
  ASSERT_EQ(h.Run("LGPOST", keys).status, 0);
  EXPECT_EQ(files.Control().last_record, 32767);
  EXPECT_EQ(files.Chain(5), (std::vector<int>{32767}));
}

TEST_F(LgPostTest, ReferencesAreRememberedAcrossRuns) {
  // The first Enter at a reference rings the bell; the next run repeats
  // the references of the last.
  const std::string keys =
      "\r" + LineKeys("010387", "3", "\rA1", "5", "5", "\rB1", "5") + "E\rE\r" +
      "\r" + LineKeys("", "3", "", "6", "5", "", "6") + "E\rE\rN" +
      kLeaveSession;
  ASSERT_EQ(h.Run("LGPOST", keys).status, 0);
  EXPECT_EQ(h.Bells(), 2);
  EXPECT_EQ(files.Chain(3).size(), 2u);
  // The first run took records 2 and 3, so 4 and 5 are the debit and credit of the second run,
  // whose references were left empty.
  EXPECT_EQ(files.Posting(4).reference, "A1    ");
  EXPECT_EQ(files.Posting(5).reference, "B1    ");
  EXPECT_EQ(files.Posting(4).date, 870301.0f);  // the remembered date
}

TEST_F(LgPostTest, LineEntryRules) {
  // Each case but the last must end with 5.00 moved from account 5 to account 3, whatever went
  // wrong on the way, so a side that was refused or taken back may leave no trace in the totals.
  // If it did, the run would not balance and the closing keys would no longer fit the questions.
  const struct {
    const char* name;
    std::string keys;  // after the run has started
    long bells;
    double debit_3;
    double credit_5;
  } cases[] = {
      {"credit side only",
       LineKeys("010387", "3", "R", "5", "", "", "") +
           LineKeys("", "", "", "", "5", "R", "5") + "E\r",
       0, 5, -5},
      {"empty credit with no debit goes back to the debit account",
       "010387\r\r\r3\rR\r5\r5\rR\r5\rE\r", 1, 5, -5},
      {"invalid accounts are refused", "010387\r7\r0\rX\r3\rR\r5\r5\rR\r5\rE\r",
       3, 5, -5},
      {"C at the debit account starts the line again",
       "010387\rC\r020387\r3\rR\r5\r5\rR\r5\rE\r", 0, 5, -5},
      {"C at the amount goes back to the account",
       "010387\r4\rR\rC\r3\rR\r5\r5\rR\r5\rE\r", 0, 5, -5},
      {"negative and malformed amounts are refused",
       "010387\r3\rR\r-5\r5.5\r5\r5\rR\r5\rE\r", 2, 5, -5},
      {"E at the credit account ends the entry",
       LineKeys("010387", "3", "R", "5", "5", "R", "5") + "\r\rE\r", 0, 5, -5},
      {"a line of a date only posts nothing", "010387\r\rE\r", 0, 0, 0},
  };
  for (const auto& c : cases) {
    Harness run;
    LedgerFiles run_files(run, 6);
    const SessionResult result =
        run.Run("LGPOST", "\r" + c.keys + "E\rN" + kLeaveSession);
    EXPECT_EQ(result.status, 0) << c.name;
    EXPECT_EQ(run.Bells(), c.bells) << c.name;
    EXPECT_DOUBLE_EQ(run_files.Account(3).balance, c.debit_3) << c.name;
    EXPECT_DOUBLE_EQ(run_files.Account(5).balance, c.credit_5) << c.name;
  }
}

// "C" at a side's amount takes the side off: the screen shows it gone, and
// ending the entry at the account question posts nothing for it.
TEST_F(LgPostTest, SideTakenBackAtItsAmountIsNotPosted) {
  const struct {
    const char* name;
    std::string debit;  // keys of the debit side
    std::string row;    // the line's row before the credit columns
    std::string end;    // after "E": the narrative, or the run cancelled
  } cases[] = {
      {"credit side only", "\r", " 1     15.03.87", "E\r"},
      {"with a debit side", "3\rR\r5\r",
       Columns({{1, " 1 "},
                {8, "15.03.87"},
                {21, "3"},
                {28, "R"},
                {36, "      5.00"}}),
       "C\rY\r"},
      {"debit side taken back", "3\rR\rC\r\r", " 1     15.03.87", "E\r"},
  };
  for (const auto& c : cases) {
    Harness run;
    LedgerFiles run_files(run, 6);
    const std::string entry = "\r\r" + c.debit + "1\rX\rC\r";
    run.Run("LGPOST", entry);
    const std::string row = run.Row(7);
    // The row is cut before the field that is being asked for, and its trailing blanks are dropped
    // because the expected text ends with its last column.
    const std::string before = row.substr(0, 53);
    EXPECT_EQ(before.substr(0, before.find_last_not_of(' ') + 1), c.row)
        << c.name;
    // The credit account is being asked for again, its four places underlined. The 23 blanks after
    // it show that the reference X has gone from the screen as well.
    EXPECT_EQ(row.substr(53), "____" + std::string(23, ' ')) << c.name;
    // The same keys are played again in a new harness, since the first one has run out of keys.
    // This time the entry is ended: with no side left the run balances at zero, while a debit of
    // 5.00 left alone does not and has to be cancelled.
    Harness posted;
    LedgerFiles posted_files(posted, 6);
    EXPECT_EQ(posted.Run("LGPOST", entry + "E\r" + c.end + "N" + kLeaveSession)
                  .status,
              0)
        << c.name;
    EXPECT_EQ(posted_files.Control().last_record, 1) << c.name;
    EXPECT_DOUBLE_EQ(posted_files.Account(1).balance, 0) << c.name;
  }
  // A run of that line alone balances and is reported as a date only.
  ASSERT_EQ(h.Run("LGPOST", "\r\r\r1\rX\rC\rE\rE\rN" + kLeaveSession).status,
            0);
  // The line keeps its number and date in the report though neither side is left.
  EXPECT_EQ(ReportLines()[7], " 1     15.03.87");
  EXPECT_EQ(files.Control().last_record, 1);
}

TEST_F(LgPostTest, DateOnlyLineIsListedWithItsDate) {
  // E at the credit account ends the entry with the line holding nothing but its date. The next E
  // ends the narrative.
  const std::string keys = "\r010387\r\rE\rE\rN" + kLeaveSession;
  ASSERT_EQ(h.Run("LGPOST", keys).status, 0);
  EXPECT_EQ(ReportLines()[7], " 1     01.03.87");
  EXPECT_EQ(files.Control().last_record, 1);
}

TEST_F(LgPostTest, CancelledLinePrintsOnlyItsNumber) {
  // Line 1's debit side is removed and then the whole line cancelled: the
  // debit comes off the total once only. The cancelled line cannot be
  // amended again; line 3 then balances the run.
  const std::string keys =
      "\r" + LineKeys("010387", "3", "R", "9", "5", "R", "4") +
      LineKeys("", "4", "R", "5", "", "", "") + "E\r" + "1\r\rC\r\r\r\r" +
      "1\rC\r" + "1\r" + "3\r" + LineKeys("", "", "", "", "6", "R", "5") +
      "E\r" + "N" + kLeaveSession;
  const SessionResult result = h.Run("LGPOST", keys);
  ASSERT_EQ(result.status, 0) << result.message;
  EXPECT_EQ(h.Bells(), 0);
  const std::vector<std::string> lines = ReportLines();
  ASSERT_GE(lines.size(), 12u);
  EXPECT_EQ(lines[7], " 1 ");
  EXPECT_EQ(lines[8].substr(0, 4), " 2  ");
  EXPECT_EQ(lines[9].substr(0, 4), " 3  ");
  EXPECT_EQ(
      lines[11],
      Columns({{1, "POSTING TOTALS"}, {36, "      5.00"}, {69, "      5.00"}}));
  EXPECT_DOUBLE_EQ(files.Account(3).balance, 0);
  EXPECT_DOUBLE_EQ(files.Account(5).balance, 0);
  EXPECT_DOUBLE_EQ(files.Account(4).balance, 5);
  EXPECT_DOUBLE_EQ(files.Account(6).balance, -5);
  EXPECT_EQ(files.Control().last_record, 3);
}

TEST_F(LgPostTest, CorrectionNumbersOutOfRangeAreRefused) {
  // With one line entered, 1 and 2 are the numbers that can be given. 0 is too low, 3 skips a
  // line, 51 is past the 50 lines of a run, and AB is no number.
  const std::string keys = "\r" +
                           LineKeys("010387", "3", "R", "9", "", "", "") +
                           "E\r" + "0\r51\r3\rAB\r";
  EXPECT_EQ(h.Run("LGPOST", keys).status, 3);
  EXPECT_EQ(h.Bells(), 4);
}

TEST_F(LgPostTest, SixteenthNarrativeAnswerIsReadOnRowSeven) {
  std::string narrative;
  for (int i = 1; i <= 16; ++i) narrative += "NOTE " + std::to_string(i) + "\r";
  EXPECT_EQ(h.Run("LGPOST", "\rE\r" + narrative).status, 3);
  EXPECT_EQ(h.Row(6).substr(17, 47),
            "Please enter the narrative for this posting run");
  // The 16th answer starts again at the top. Row 9 is blank further down, so the earlier answers
  // have been wiped and not typed over. The paper still gets each answer in its turn.
  EXPECT_EQ(h.Row(7).substr(4, 7), "NOTE 16");
  // The 17th answer is asked for on row 8.
  EXPECT_EQ(h.Row(8).substr(4, 70), std::string(70, '_'));
  EXPECT_EQ(h.Row(9), std::string(80, ' '));
  EXPECT_EQ(ReportLines().back(), "NOTE 16");
}

TEST_F(LgPostTest, EndIsPrintedAsNarrative) {
  // E alone ends the narrative, in either case here, while a word that starts with E is text. The
  // e is not printed, so END stays the last line.
  ASSERT_EQ(h.Run("LGPOST", "\rE\rEND\re\rN" + kLeaveSession).status, 0);
  const std::vector<std::string> lines = ReportLines();
  EXPECT_EQ(lines.back(), "END");
}

TEST_F(LgPostTest, QuestionBetweenRuns) {
  // Lower-case and other keys ring the bell; "E" leaves for the menu.
  ASSERT_EQ(h.Run("LGPOST", "yn?E" + kLeaveSession).status, 0);
  // The y, the n and the question mark are refused in turn. Keys here are taken one at a time,
  // without Enter.
  EXPECT_EQ(h.Bells(), 3);
  EXPECT_EQ(h.LogEvents("transfer")[1], "transfer LGMENU");
}

TEST_F(LgPostTest, PostedLinesAndTotalsReachThePrinterAtOnce) {
  // The keys run out at the narrative: the report of what has been posted
  // must already have been handed to the printer, line by line.
  FlushRecordingPrinter printer;
  // The session prints through this pointer, so the printer has to live until Run returns.
  h.platform().printer = &printer;
  const std::string keys =
      "\r" + LineKeys("010387", "3", "A", "7", "5", "B", "7") + "E\r";
  EXPECT_EQ(h.Run("LGPOST", keys).status, 3);
  // Two places are looked at: the end of the posted line, and the double rule with its empty line
  // after the totals. A report held back until the narrative was complete would be lost if the
  // session ended at that question.
  EXPECT_TRUE(printer.FlushedAfter("      7.00\n"));
  EXPECT_TRUE(printer.FlushedAfter(std::string(79, '=') + "\n\n"));
}

TEST_F(LgPostTest, FiftiethLineEndsTheEntry) {
  // No line 51 is asked for: the "E" after line 50 ends the narrative.
  std::string keys = "\r";
  // The first line gives the date and both references, and the other 49 repeat them. Each line
  // moves 1.00, so the run balances at 50.00.
  for (int i = 1; i <= 50; ++i)
    keys += LineKeys(i == 1 ? "010387" : "", "3", i == 1 ? "A" : "", "1", "5",
                     i == 1 ? "B" : "", "1");
  keys += "E\rN" + kLeaveSession;
  const SessionResult result = h.Run("LGPOST", keys);
  ASSERT_EQ(result.status, 0) << result.message;
  EXPECT_EQ(h.Bells(), 0);
  // Fifty lines with two sides each make 100 records after the control record.
  EXPECT_EQ(files.Control().last_record, 101);
  const std::vector<std::string> lines = ReportLines();
  ASSERT_EQ(lines.size(), 7 + 50 + 4u);
  EXPECT_EQ(lines[56].substr(0, 4), " 50 ");
  EXPECT_EQ(
      lines[58],
      Columns({{1, "POSTING TOTALS"}, {36, "     50.00"}, {69, "     50.00"}}));
}

TEST_F(LgPostTest, TotalsDifferingByRoundingNoiseBalance) {
  // 0.01 + 0.01, less 0.01 plus 0.05, is 0.06 and a trace more in binary,
  // and balances a credit of 0.06.
  const std::string keys =
      "\r" + LineKeys("010387", "3", "A", ".01", "", "", "") +
      LineKeys("", "3", "", ".01", "", "", "") +
      LineKeys("", "", "", "", "5", "B", ".06") + "E\r" + "1\r" +
      "\r\r\r.05\r" + "\r" + "E\rN" + kLeaveSession;
  const SessionResult result = h.Run("LGPOST", keys);
  ASSERT_EQ(result.status, 0) << result.message;
  EXPECT_EQ(h.Bells(), 0);
  EXPECT_NEAR(files.Account(3).balance, 0.06, 1e-9);
  EXPECT_NEAR(files.Account(5).balance, -0.06, 1e-9);
}

TEST_F(LgPostTest, PreviousOnPageOneChangesNothing) {
  const std::string keys =
      "\r" + LineKeys("010387", "3", "R", "9", "", "", "") + "E\r" + "P\r";
  EXPECT_EQ(h.Run("LGPOST", keys).status, 3);
  EXPECT_EQ(h.Bells(), 1);
  // The page stands as it was and the prompt is put again, so the bell is the only sign that P was
  // not accepted.
  EXPECT_EQ(h.Row(7).substr(0, 15), " 1     01.03.87");
  EXPECT_EQ(h.Row(22).substr(0, 27), "Enter incorrect line number");
}

TEST_F(LgPostTest, AmendmentRules) {
  // Line 1 is 10.00 from account 3 to account 5 against 9.00: the run
  // does not balance until it is amended. Each case's keys follow the
  // line number 1 of the correction dialogue.
  const struct {
    const char* name;
    std::string keys;
    long bells;
    float date;
    int credit_account;
  } cases[] = {
      {"Enter keeps every field", "\r\r\r\r\r\r10\r", 0, 870301, 5},
      {"R gives the session date", "R\r\r\r\r\r\r10\r", 0, 870315, 5},
      {"a wrong date rings and is asked afresh",
       "320387\r020387\r\r\r\r\r\r10\r", 1, 870302, 5},
      {"a wrong debit account rings", "\r7\r3\r\r\r\r\r10\r", 1, 870301, 5},
      {"a wrong credit account is asked again silently", "\r\r\r\r9\r6\r\r10\r",
       0, 870301, 6},
      {"a new credit side needs a reference and amount",
       "\r\r\r\rC\r"
       "1\r"
       "\r\r\r\r6\r\rX\r\r10\r",
       1, 870301, 6},
  };
  for (const auto& c : cases) {
    Harness run;
    LedgerFiles run_files(run, 6);
    const std::string keys = "\r" +
                             LineKeys("010387", "3", "A", "10", "5", "B", "9") +
                             "E\r1\r" + c.keys + "E\rN" + kLeaveSession;
    const SessionResult result = run.Run("LGPOST", keys);
    ASSERT_EQ(result.status, 0) << c.name << ": " << result.message;
    EXPECT_EQ(run.Bells(), c.bells) << c.name;
    EXPECT_DOUBLE_EQ(run_files.Account(3).balance, 10) << c.name;
    EXPECT_DOUBLE_EQ(run_files.Account(c.credit_account).balance, -10)
        << c.name;
    EXPECT_EQ(run_files.Posting(2).date, c.date) << c.name;
  }
}

// ---- A penny out, and a cancelled line ---------------------------------

// Runs that differ by exactly one penny are never posted, however the
// totals were reached; runs that balance only after amendments are.
TEST(LgPostPennyTest, ARunOutByOnePennyIsRefused) {
  const struct {
    const char* name;
    std::string keys;  // after the question, up to the balance check
    bool balanced;
    std::string difference;  // row 24 from column 55 when refused
  } cases[] = {
      {"entered a penny short on the credit side",
       LineKeys("010387", "3", "A", "10", "5", "B", "9.99") + "E\r", false,
       "DIFFERENCE =      0.01"},
      {"entered a penny short on the debit side",
       LineKeys("010387", "3", "A", "9.99", "", "", "") +
           LineKeys("", "", "", "", "5", "B", "10") + "E\r",
       false, "DIFFERENCE =      0.01"},
      {"pennies added up to a penny over",
       LineKeys("010387", "3", "A", ".10", "", "", "") +
           LineKeys("", "3", "", ".20", "", "", "") +
           LineKeys("", "", "", "", "5", "B", ".29") + "E\r",
       false, "DIFFERENCE =      0.01"},
      {"amended to a penny short",
       LineKeys("010387", "3", "A", "10", "5", "B", "9") + "E\r" +
           "1\r\r\r\r\r\r\r9.99\r",
       false, "DIFFERENCE =      0.01"},
      {"amended again and again to a penny over",
       LineKeys("010387", "3", "A", ".10", "", "", "") +
           LineKeys("", "3", "", ".20", "", "", "") +
           LineKeys("", "", "", "", "5", "B", ".31") + "E\r" +
           "1\r\r\r\r.70\r\r" + "1\r\r\r\r.12\r\r",
       false, "DIFFERENCE =      0.01"},
      {"amended to balance after sums that are not exact in binary",
       LineKeys("010387", "3", "A", ".10", "", "", "") +
           LineKeys("", "3", "", ".20", "", "", "") +
           LineKeys("", "", "", "", "5", "B", ".31") + "E\r" +
           "1\r\r\r\r.70\r\r" + "1\r\r\r\r.11\r\r",
       true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    LedgerFiles files(h, 6);
    // A balanced run needs keys for the narrative and the question. For the others nothing is
    // added, so the keys run out at the correction prompt and its rows can be read.
    const SessionResult result = h.Run(
        "LGPOST",
        "\r" + c.keys + (c.balanced ? "E\rN" + kLeaveSession : std::string()));
    if (c.balanced) {
      ASSERT_EQ(result.status, 0) << result.message;
      // Two debits and one credit follow the control record.
      EXPECT_EQ(files.Control().last_record, 4);
      EXPECT_NEAR(files.Account(3).balance, 0.31, 1e-9);
      EXPECT_NEAR(files.Account(5).balance, -0.31, 1e-9);
      EXPECT_EQ(h.Bells(), 0);
      continue;
    }
    // Still at the correction prompt, nothing posted.
    EXPECT_EQ(result.status, 3) << result.message;
    EXPECT_EQ(h.Row(22).substr(0, 27), "Enter incorrect line number");
    EXPECT_EQ(h.Row(24).substr(54, 22), c.difference);
    EXPECT_EQ(files.Control().last_record, 1);
    EXPECT_EQ(h.Printed(), "");
  }
}

// Cancelling a line takes its credit off the credit total once, whatever
// the line had: line 2 (5.00 to account 4) is then balanced by a new line
// 3 crediting account 6 with 5.00, which posts only if the totals are right.
TEST(LgPostPennyTest, ACancelledLineTakesItsCreditOffOnce) {
  const struct {
    const char* name;
    std::string line_1;
    std::string before_cancel;  // correction answers before "1 C"
    std::string totals;         // row 24 after the cancel
  } cases[] = {
      {"both sides", LineKeys("010387", "3", "A", "10", "5", "B", "10"), "",
       "DEBITS =      5.00"},
      {"a credit side only", LineKeys("010387", "", "", "", "5", "B", "10"), "",
       "DEBITS =      5.00"},
      {"the credit side removed first",
       LineKeys("010387", "3", "A", "10", "5", "B", "10"), "1\r\r\r\r\rC\r",
       "DEBITS =      5.00"},
      {"the credit amended first",
       LineKeys("010387", "3", "A", "10", "5", "B", "10"),
       "1\r\r\r\r\r\r\r7.35\r", "DEBITS =      5.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string to_cancel = "\r" + c.line_1 +
                                  LineKeys("", "4", "R", "5", "", "", "") +
                                  "E\r" + c.before_cancel + "1\rC\r";
    Harness at_cancel;
    LedgerFiles unused(at_cancel, 6);
    EXPECT_EQ(at_cancel.Run("LGPOST", to_cancel).status, 3);
    // This run stops at the prompt so that the totals can be read; the same keys are then played
    // in a second harness and carried on to the posting.
    EXPECT_EQ(at_cancel.Row(24), Columns({{3, c.totals},
                                          {30, "CREDITS =      0.00"},
                                          {55, "DIFFERENCE =      5.00"}}) +
                                     std::string(4, ' '));
    Harness h;
    LedgerFiles files(h, 6);
    const SessionResult result = h.Run(
        "LGPOST", to_cancel + "3\r" + LineKeys("", "", "", "", "6", "R", "5") +
                      "E\rN" + kLeaveSession);
    ASSERT_EQ(result.status, 0) << result.message;
    EXPECT_EQ(h.Bells(), 0);
    // Nothing of line 1 is posted.
    EXPECT_TRUE(files.Chain(3).empty());
    // An empty chain says more than a zero balance, which a debit and a credit posted against each
    // other would also give.
    EXPECT_TRUE(files.Chain(5).empty());
    EXPECT_DOUBLE_EQ(files.Account(5).balance, 0);
    EXPECT_DOUBLE_EQ(files.Account(4).balance, 5);
    EXPECT_DOUBLE_EQ(files.Account(6).balance, -5);
    EXPECT_EQ(files.Control().last_record, 3);
  }
}

// One way of spoiling a sound ledger or session. The damage is done after both have been set up
// and before LGPOST starts, and the text is a part of the message that must then be on the screen.
struct StartRefusal {
  const char* name;
  std::function<void(Harness&, LedgerFiles&)> damage;
  std::string text;
};

TEST(LgPostStart, RefusesDataFilesItCannotUse) {
  const std::vector<StartRefusal> cases = {
      {"no chart", [](Harness&, LedgerFiles& f) { DeleteFile(f.ChartPath()); },
       "is missing"},
      {"short account file",
       [](Harness&, LedgerFiles& f) {
         f.WriteAccounts({{"A"}, {"B"}});
       },
       "holds 2 accounts; 6 are expected"},
      {"damaged posting file",
       [](Harness&, LedgerFiles& f) {
         // The control record counts itself, so the last record of a sound file is at least 1 and
         // a value of 0 cannot be right.
         f.WriteControlOnly(StoredControl{0, 0, 0, 0});
       },
       "is damaged"},
      {"too many accounts",
       [](Harness& h, LedgerFiles&) { h.session.account_count = 501; },
       "must be from 1 to 500"},
  };
  for (const StartRefusal& c : cases) {
    Harness h;
    LedgerFiles files(h, 6);
    c.damage(h, files);
    // The images are taken after the damage, so the comparison below shows that a refused start
    // leaves even a damaged file as it found it.
    const auto accounts = ReadBytes(files.AccountPath());
    const auto postings = ReadBytes(files.PostingPath());
    // The keys run out at the refusal screen's "Press any key".
    const SessionResult result = h.Run("LGPOST", "");
    EXPECT_EQ(result.status, 3) << c.name;
    EXPECT_NE(h.ScreenText().find(c.text), std::string::npos) << c.name << "\n"
                                                              << h.ScreenText();
    EXPECT_NE(h.ScreenText().find("Press any key to return to the menu"),
              std::string::npos);
    // The program stops at the first thing it cannot use: one refusal in the log and one bell.
    EXPECT_EQ(h.LogEvents("refused").size(), 1u) << c.name;
    EXPECT_EQ(ReadBytes(files.AccountPath()), accounts) << c.name;
    EXPECT_EQ(ReadBytes(files.PostingPath()), postings) << c.name;
    EXPECT_EQ(h.Bells(), 1) << c.name;
  }
}

}  // namespace
// A printer that takes nothing: jammed, or a command that has gone.
class JammedPrinter : public Printer {
 public:
  // The fault comes with the first output, before any part of the report is on paper. Its words
  // are looked for again in the notice to the operator.
  void Send(const std::string&) override {
    throw PrinterFault{"printer command lp stopped taking output"};
  }
};

// A printer fault once a run is in the books does not end the session
// with the run unsaid: the operator is told that it is posted and must
// not be posted again, and its report is kept in a file to print from.
TEST_F(LgPostTest, ARunPostedButNotPrintedIsSaidAndItsReportKept) {
  JammedPrinter jammed;
  h.platform().printer = &jammed;
  // No narrative is typed: the printer fails before that question. The space answers the notice,
  // and N at the question between runs leaves for the menu, so the session still ends with status
  // 0.
  const std::string keys =
      "\r" + LineKeys("010387", "3", "INV1", "100", "5", "CR1", "100") + "E\r" +
      " " + "N" + kLeaveSession;
  const SessionResult result = h.Run("LGPOST", keys);
  EXPECT_EQ(result.status, 0) << result.message;
  // The postings are complete although the report failed, which is what makes a second posting of
  // the same run harmful: it would double both balances.
  EXPECT_DOUBLE_EQ(files.Account(3).balance, 100);
  EXPECT_DOUBLE_EQ(files.Account(5).balance, -100);
  EXPECT_EQ(h.LogEvents("printer fault").size(), 1u);
  const std::vector<std::string> said = h.LogEvents("refused");
  ASSERT_EQ(said.size(), 1u);
  // The notice has to say three things: that the run is in the books, why it did not print, and
  // where the report is. The end of the file name is left open because it differs from run to run.
  EXPECT_NE(said[0].find("The run is posted: it is in the books. Do not post "
                         "it again. Its report did not print: printer "
                         "command lp stopped taking output. The report is "
                         "kept in " +
                         h.Dir().Path() + "/unprinted-posting-run-"),
            std::string::npos)
      << said[0];
  // The file is found by the start of its name. If there is none the text stays empty, and both
  // searches below fail.
  std::string kept;
  for (const auto& entry : std::filesystem::directory_iterator(h.Dir().Path()))
    if (entry.path().filename().string().rfind("unprinted-posting-run-", 0) ==
        0)
      kept = ReadBytes(entry.path().string());
  EXPECT_NE(kept.find("NOMINAL POSTINGS"), std::string::npos) << kept;
  // The posted line must be in the kept report as well as the heading, so what the printer refused
  // has not been dropped.
  EXPECT_NE(kept.find(Columns({{1, " 1 "},
                               {8, "01.03.87"},
                               {20, " 3 "},
                               {28, "INV1"},
                               {36, "    100.00"}})),
            std::string::npos)
      << kept;
}

}  // namespace books::testing
