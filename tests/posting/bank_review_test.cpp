// LGBANK end to end: a statement and its rules named on the screen, the new
// lines reviewed on the posting screen (a line amended, one taken out) and
// posted; the screen, the printed report, the ledger, the run register and
// BANKSEEN checked, and the statement read again offering nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bankstatement/imported_lines.h"
#include "nominal/run_register.h"
#include "storage/text_file.h"
#include "tests/kit/file_bytes.h"
#include "tests/nominal/ledger_fixture.h"
#include "tests/posting/posting_keys.h"

namespace books::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

const char kRules[] =
    "skip 1\n"
    "fields date, description, amount\n"
    "date-format %d/%m/%Y\n"
    "account1 1\n"
    "account2 6\n"
    "if tesco\n"
    " account2 5\n";

const char kStatement[] =
    "Date,Description,Amount\n"
    "02/03/1987,TESCO,-23.45\n"
    "03/03/1987,Invoice 17,120.00\n"
    "04/03/1987,Window cleaner,-8.00\n";

class BankReviewTest : public ::testing::Test {
 protected:
  BankReviewTest() : files(h, 6) {
    WriteBytes(Statement(), kStatement);
    WriteBytes(Rules(), kRules);
  }
  std::string Statement() const { return h.Dir().File("statement.csv"); }
  std::string Rules() const { return h.Dir().File("bank.rules"); }
  std::string Seen() const { return ReadBytes(h.Dir().File("BANKSEEN")); }
  // The keys that name both files.
  std::string FileKeys() const { return Statement() + "\r" + Rules() + "\r"; }
  // The books an import changes.
  std::vector<std::string> Books() const {
    return {ReadBytes(files.AccountPath()), ReadBytes(files.PostingPath()),
            ReadBytes(h.Dir().File("NOMRUNS")), Seen()};
  }

  Harness h;
  LedgerFiles files;
};

TEST_F(BankReviewTest, TheNewLinesAreShownAsARunOnThePostingScreen) {
  EXPECT_EQ(h.Run("LGBANK", FileKeys()).status, kExitKeysExhausted);
  EXPECT_EQ(h.Row(5).substr(0, 40), "Line     Date       Acc.    Ref.        ");
  EXPECT_EQ(h.Row(7), Columns({{1, " 1 "},
                               {8, "02.03.87"},
                               {20, " 5 "},
                               {28, "TESCO"},
                               {36, "     23.45"},
                               {53, " 1 "},
                               {61, "TESCO"},
                               {69, "     23.45"}}) +
                          std::string(2, ' '));
  EXPECT_EQ(h.Row(9).substr(0, 45),
            " 3     04.03.87     6      Window        8.00");
  EXPECT_EQ(h.Row(22).substr(0, 26), "Enter line number to amend");
  EXPECT_EQ(h.Row(23).substr(0, 76),
            "or T=Take out, N=Next screen, P=Previous screen, A=Accept and "
            "post, C=Cancel");
  EXPECT_EQ(h.Row(24).substr(2, 18), "DEBITS =    151.45");
  EXPECT_EQ(h.Printed(), "");
  EXPECT_FALSE(FileExists(h.Dir().File("BANKSEEN")));
}

// Line 2's credit goes to account 4 instead; line 3 is taken out. The run
// is posted with its register entry, and BANKSEEN keeps line 3 as taken
// out, so that the statement read again offers nothing.
TEST_F(BankReviewTest, AnAmendedRunIsPostedAndTheLineTakenOutIsRemembered) {
  const std::string amend_two =
      "2\r"
      "\r\r\r\r"
      "4\r\r\r";
  const std::string keys = FileKeys() + amend_two + "T\r3\r" + "A\r" +
                           "TYPED LINE\rE\r" + "E\r" + kLeaveSession;
  const SessionResult result = h.Run("LGBANK", keys);
  ASSERT_EQ(result.status, 0) << result.message;
  EXPECT_EQ(h.Bells(), 0);
  EXPECT_DOUBLE_EQ(files.Account(5).balance, 23.45);
  EXPECT_DOUBLE_EQ(files.Account(1).balance, -23.45 + 120);
  EXPECT_DOUBLE_EQ(files.Account(4).balance, -120);
  EXPECT_DOUBLE_EQ(files.Account(6).balance, 0);
  EXPECT_EQ(files.Control().last_record, 5);

  const std::vector<std::string> lines = h.PrintedLines();
  ASSERT_GE(lines.size(), 17u);
  EXPECT_EQ(lines[2].substr(31), "NOMINAL POSTINGS");
  EXPECT_EQ(lines[8].substr(52, 4), " 4  ");
  EXPECT_EQ(lines[9], " 3 ");
  EXPECT_EQ(
      lines[11],
      Columns({{1, "POSTING TOTALS"}, {36, "    143.45"}, {69, "    143.45"}}));
  EXPECT_THAT(
      std::vector<std::string>(lines.begin() + 14, lines.begin() + 17),
      ElementsAre("Bank statement " + Statement() + ", by the rules " + Rules(),
                  "2 lines posted, 1 line taken out; 0 lines imported "
                  "before were left out",
                  "TYPED LINE"));

  EXPECT_EQ(Seen(), std::string(kImportedLinesHeading) +
                        "P\t1|1987-03-02|-2345|D:TESCO|1\n"
                        "P\t1|1987-03-03|12000|D:INVOICE 17|1\n"
                        "T\t1|1987-03-04|-800|D:WINDOW CLEANER|1\n");
  const Outcome<RunRegister> runs =
      DecodeRunRegister(ReadBytes(h.Dir().File("NOMRUNS")));
  ASSERT_TRUE(runs.ok()) << runs.reason();
  ASSERT_EQ(runs.value().runs.size(), 1u);
  EXPECT_EQ(runs.value().runs[0].first, 2);
  EXPECT_EQ(runs.value().runs[0].last, 5);
  EXPECT_EQ(runs.value().runs[0].narrative,
            "Bank statement statement.csv, by the rules bank.rules");

  // Read again: nothing new, nothing written.
  const std::vector<std::string> books = Books();
  Harness again;
  again.session = h.session;
  EXPECT_EQ(again.Run("LGBANK", FileKeys()).status, kExitKeysExhausted);
  EXPECT_EQ(again.Row(23).substr(0, 50),
            "statement.csv: no new lines; 3 lines imported befo");
  EXPECT_EQ(Books(), books);
}

// What the screen refuses, in words on the help line, leaves every byte
// of the books as it was; "C" confirmed leaves the statement to offer
// again.
TEST_F(BankReviewTest, RefusalsAndACancelledReviewChangeNothing) {
  const std::vector<std::string> before = Books();
  const struct {
    std::string rules, keys, said;
  } cases[] = {
      {kRules, h.Dir().File("none.csv") + "\r",
       "Statement file: there is no file " + h.Dir().File("none.csv")},
      {kRules, h.Dir().Path() + "\r",
       "Statement file: " + h.Dir().Path() + " is not a file"},
      {std::string(kRules) + "status *\n", FileKeys(),
       "bank.rules line 8: the field status is not supported"},
      {std::string(kRules) + "if tesco\n account2 99\n", FileKeys(),
       "statement.csv line 2, account2: the ledger has no account 99"},
      {kRules, FileKeys() + "C\rY", ""},
  };
  for (const auto& c : cases) {
    WriteBytes(Rules(), c.rules);
    Harness run;
    run.session = h.session;
    EXPECT_EQ(run.Run("LGBANK", c.keys).status, kExitKeysExhausted) << c.said;
    EXPECT_EQ(Books(), before) << c.said;
    EXPECT_EQ(run.Printed(), "") << c.said;
    const std::vector<std::string> hints = run.LogEvents("hint ");
    if (c.said.empty()) {
      EXPECT_EQ(run.Row(23).substr(0, 46),
                "statement.csv: nothing posted; its lines are o");
      continue;
    }
    ASSERT_FALSE(hints.empty()) << c.said;
    EXPECT_THAT(hints.back(), HasSubstr(c.said.substr(0, 40)));
    EXPECT_EQ(run.Bells(), 1) << c.said;
  }
}

// Another terminal imports the statement after it was read here and
// before this run takes the ledger: the run is refused whole under the
// hold, so that no line is posted twice.
TEST_F(BankReviewTest, LinesImportedMeanwhileAreRefusedUnderTheHold) {
  const std::string theirs =
      std::string(kImportedLinesHeading) + "P\t1|1987-03-02|-2345|D:TESCO|1\n";
  bool planted = false;
  h.platform().files.SetFaultHook([&](FileOperation op, int, long) {
    if (op == FileOperation::kReadAhead && !planted) {
      planted = true;
      WriteBytes(h.Dir().File("BANKSEEN"), theirs);
    }
    return false;
  });
  const std::vector<std::string> ledger = {ReadBytes(files.AccountPath()),
                                           ReadBytes(files.PostingPath())};
  EXPECT_EQ(h.Run("LGBANK", FileKeys() + "A\r").status, kExitKeysExhausted);
  ASSERT_TRUE(planted);
  EXPECT_THAT(h.Row(22), HasSubstr("Lines of this statement were imported "
                                   "meanwhile by another terminal"));
  EXPECT_EQ(h.Row(23).substr(0, 38), "Nothing has been posted. Press any key");
  EXPECT_EQ(h.Printed(), "");
  EXPECT_EQ(Seen(), theirs);
  EXPECT_EQ((std::vector<std::string>{ReadBytes(files.AccountPath()),
                                      ReadBytes(files.PostingPath())}),
            ledger);
  EXPECT_FALSE(FileExists(h.Dir().File("NOMRUNS")));
}

// A statement of more new lines than a run takes is reviewed 50 at a
// time: the first run posted, the rest offered when the files are read
// again.
TEST_F(BankReviewTest, AStatementLongerThanARunIsReviewedFiftyAtATime) {
  std::string statement = "Date,Description,Amount\n";
  for (int line = 1; line <= 52; ++line)
    statement += "02/03/1987,Shop " + std::to_string(line) + ",-1.00\n";
  WriteBytes(Statement(), statement);
  const std::string keys = FileKeys() + "N\r" + "A\r" + "E\r";
  EXPECT_EQ(h.Run("LGBANK", keys).status, kExitKeysExhausted);
  EXPECT_EQ(files.Control().last_record, 101);
  EXPECT_EQ(h.Row(23).substr(0, 68),
            "statement.csv: run posted; 2 lines more to review: Enter twice "
            "reads");

  // Read again, and again after a cancelled review, Enter keeping the
  // names: the two lines left.
  Harness again;
  again.session = h.session;
  EXPECT_EQ(again.Run("LGBANK", FileKeys() + "C\rY" + "\r\r").status,
            kExitKeysExhausted);
  EXPECT_EQ(again.Row(7).substr(0, 30), " 1     02.03.87     6      Sho");
  EXPECT_EQ(again.Row(8).substr(0, 3), " 2 ");
  EXPECT_EQ(again.Row(9), std::string(80, ' '));
  EXPECT_EQ(again.Row(24).substr(2, 18), "DEBITS =      2.00");
}

}  // namespace
}  // namespace books::testing
