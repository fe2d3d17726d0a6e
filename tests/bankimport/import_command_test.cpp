// `acct import` as scripts run it: a statement in; the ledger's files, the
// printed report, standard output and the exit status checked; a statement
// imported twice, or downloads that overlap, post each line once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <tuple>

#include "nominal/run_register.h"
#include "tests/kit/file_bytes.h"
#include "tests/kit/shell.h"
#include "tests/kit/temp_dir.h"

namespace books::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Gives the program's path quoted for the shell. An unset ACCT_BINARY is recorded as a failure,
// but ADD_FAILURE does not stop the test, so the name "acct" stands in to give the callers a
// usable string.
std::string Acct() {
  const char* binary = std::getenv("ACCT_BINARY");
  if (binary == nullptr) ADD_FAILURE() << "ACCT_BINARY is not set";
  return ShellQuoted(binary == nullptr ? "acct" : binary);
}

const char kRules[] =
    "skip 1\n"
    "fields date, description, reference, amount\n"
    "date-format %d/%m/%Y\n"
    "account1 062 BANK CURRENT ACCOUNT\n"
    "account2 031 SUNDRY EXPENSES\n"
    "if tesco\n"
    " account2 007 PURCHASES - GOODS FOR RESALE\n"
    "if %description ^Invoice\n"
    " account2 001 SALES - GOODS\n";

const char kHeader[] = "Date,Description,Reference,Amount\n";

// GoogleTest builds a new fixture for each test, so each one starts from its own scratch directory
// and a newly made company.
class ImportCommandTest : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running against a company that was not made. The
  // rules are written beside the company's directory, not in it, so they do not show in Files().
  void SetUp() override {
    ASSERT_EQ(
        RunShell(scratch_, Acct() + " new " + ShellQuoted(Company())).status,
        0);
    WriteBytes(scratch_.File("bank.rules"), kRules);
  }

  std::string Company() const { return scratch_.File("co"); }

  // Runs from the scratch directory so that the statement and the rules are given by bare name;
  // the report, the narrative and the refusals repeat those names, and the tests compare them word
  // for word. Each call overwrites statement.csv, so successive downloads arrive under one name.
  // The text in more is appended as it is and needs its own leading space, as in " --dry-run".
  ShellOutcome Import(const std::string& statement,
                      const std::string& more = "") {
    WriteBytes(scratch_.File("statement.csv"), statement);
    return RunShell(scratch_, "cd " + ShellQuoted(scratch_.Path()) + " && " +
                                  Acct() + " import " +
                                  ShellQuoted(Company() + "/company.session") +
                                  " statement.csv --rules bank.rules" + more);
  }

  // The text in how goes to the shell unquoted: "--csv" gives the posting rows, and an empty
  // string gives the journal that hledger reads in the last test.
  ShellOutcome Export(const std::string& how) {
    return RunShell(scratch_, Acct() + " export " +
                                  ShellQuoted(Company() + "/company.session") +
                                  " " + how);
  }

  // Every file of the company, by name.
  std::map<std::string, std::string> Files() const {
    // Keyed by name and holding whole contents, so comparing two of these maps shows a file added,
    // removed or altered by a single byte. Subdirectories are passed over.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(Company()))
      if (entry.is_regular_file())
        files[entry.path().filename().string()] =
            ReadBytes(entry.path().string());
    return files;
  }

  // The posting rows of the CSV export after its header.
  std::vector<std::string> PostingRows() {
    // The rows are cut at line ends and not parsed into fields, so tests match pieces of them. The
    // status is checked by EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    const ShellOutcome csv = Export("--csv");
    EXPECT_EQ(csv.status, 0) << csv.err;
    std::vector<std::string> rows;
    std::size_t start = csv.out.find('\n') + 1;
    while (start < csv.out.size()) {
      const std::size_t end = csv.out.find('\n', start);
      rows.push_back(csv.out.substr(start, end - start));
      start = end + 1;
    }
    return rows;
  }

  TempDir scratch_;
};

// Three lines make six rows, two postings a line with the positive one first: the card payment is
// 23.45 to purchases and then -23.45 at the bank, while the receipt is 120.00 at the bank and then
// -120.00 to sales. The reference is the description cut to six characters, so "Invoice 17 paid"
// becomes "Invoic" and "TESCO STORES" becomes "TESCO".
TEST_F(ImportCommandTest, PostsTheStatementOnceAndPrintsItsReport) {
  const std::string statement = std::string(kHeader) +
                                "02/01/2027,TESCO STORES,CARD1,-23.45\n"
                                "03/01/2027,Invoice 17 paid,BGC,120.00\n"
                                "04/01/2027,Window cleaner,SO,-8.00\n";
  const ShellOutcome first = Import(statement);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out,
            "statement.csv: 3 lines posted, 0 lines already imported, 1 line "
            "placed in suspense\n"
            "NOMINAL POSTINGS printed to printer.txt, 1 page\n");
  const std::vector<std::string> rows = PostingRows();
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_THAT(rows[0], HasSubstr(",7,PURCHASES - GOODS FOR RESALE,2027-01-02,"
                                 "TESCO,23.45,"));
  EXPECT_THAT(rows[1],
              HasSubstr(",62,BANK CURRENT ACCOUNT,2027-01-02,TESCO,-23.45,"));
  EXPECT_THAT(rows[2], HasSubstr(",62,BANK CURRENT ACCOUNT,2027-01-03,"
                                 "Invoic,120.00,"));
  EXPECT_THAT(rows[3], HasSubstr(",1,SALES - GOODS,2027-01-03,Invoic,-120.00"));
  EXPECT_THAT(rows[4], HasSubstr(",31,SUNDRY EXPENSES,2027-01-04,Window,8.00"));
  const std::string printed = ReadBytes(Company() + "/printer.txt");
  EXPECT_THAT(printed, HasSubstr("NOMINAL POSTINGS"));
  EXPECT_THAT(printed, HasSubstr("POSTING TOTALS"));
  EXPECT_THAT(printed, HasSubstr("Bank statement statement.csv, by the rules "
                                 "bank.rules\n"));
  EXPECT_EQ(RunShell(scratch_, Acct() + " check " +
                                   ShellQuoted(Company() + "/company.session"))
                .status,
            0);

  // The same statement again posts nothing and prints nothing.
  const std::map<std::string, std::string> before = Files();
  // The files were taken after the first import and so include its printer.txt; equality
  // afterwards also shows that the report was not printed again.
  const ShellOutcome second = Import(statement);
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.out,
            "statement.csv: 0 lines posted, 3 lines already imported, 0 lines "
            "placed in suspense\n");
  EXPECT_EQ(Files(), before);
}

// A statement longer than a run is posted as runs of 50 lines, each in the
// run register with its records and a narrative naming the statement, so
// that the reversal lists them as the runs they are.
TEST_F(ImportCommandTest, EachRunOfTheStatementIsRegistered) {
  // Sixty lines fill one run of 50 and leave 10 for a second. Numbering the descriptions makes
  // every line different.
  std::string statement = kHeader;
  for (int line = 1; line <= 60; ++line)
    statement += "02/01/2027,Tesco " + std::to_string(line) + ",,-1.00\n";
  const ShellOutcome run = Import(statement);
  ASSERT_EQ(run.status, 0) << run.err;
  const Outcome<RunRegister> runs =
      DecodeRunRegister(ReadBytes(Company() + "/NOMRUNS"));
  ASSERT_TRUE(runs.ok()) << runs.reason();
  ASSERT_EQ(runs.value().runs.size(), 2u);
  const RegisteredRun& first = runs.value().runs[0];
  const RegisteredRun& second = runs.value().runs[1];
  // Each line takes two posting records, and the first run starts at record 2: 50 lines fill
  // records 2 to 101, and the other 10 fill 102 to 121.
  EXPECT_EQ(std::make_tuple(first.number, first.first, first.last),
            std::make_tuple(1, 2, 101));
  EXPECT_EQ(std::make_tuple(second.number, second.first, second.last),
            std::make_tuple(2, 102, 121));
  EXPECT_EQ(first.narrative,
            "Bank statement statement.csv, by the rules bank.rules");
  EXPECT_EQ(second.narrative, first.narrative);
  EXPECT_EQ(RunShell(scratch_, Acct() + " check " +
                                   ShellQuoted(Company() + "/company.session"))
                .status,
            0);
  // Nothing new: no run, and the register as it was.
  const std::string registered = ReadBytes(Company() + "/NOMRUNS");
  ASSERT_EQ(Import(statement).status, 0);
  EXPECT_EQ(ReadBytes(Company() + "/NOMRUNS"), registered);
}

TEST_F(ImportCommandTest, OverlappingDownloadsPostTheirUnionOnce) {
  // Two identical lines of one day are two payments: both are posted.
  const std::string early = std::string(kHeader) +
                            "02/01/2027,Coffee,,-2.50\n"
                            "02/01/2027,Coffee,,-2.50\n"
                            "03/01/2027,Tesco,,-9.99\n";
  // Repeats the whole of the early download and adds two lines. The coffee of 3 January matches
  // the earlier coffees in all but its date, so it must count as new.
  const std::string later = std::string(kHeader) +
                            "02/01/2027,Coffee,,-2.50\n"
                            "02/01/2027,Coffee,,-2.50\n"
                            "03/01/2027,Tesco,,-9.99\n"
                            "03/01/2027,Coffee,,-2.50\n"
                            "05/01/2027,Invoice 18,,50\n";
  ASSERT_THAT(Import(early).out,
              HasSubstr("statement.csv: 3 lines posted, 0 lines already "
                        "imported, 2 lines placed in suspense\n"));
  ASSERT_THAT(Import(later).out,
              HasSubstr("statement.csv: 2 lines posted, 3 lines already "
                        "imported, 1 line placed in suspense\n"));
  // The union is five lines, and each posts two rows. Dropping one of the twin coffees would give
  // 8, and posting the overlap again would give 16.
  EXPECT_EQ(PostingRows().size(), 10u);
}

// Two terminals importing one statement at once: BANKSEEN is read under
// the ledger's hold, so the second finds what the first posted.
TEST_F(ImportCommandTest, TwoImportsAtOnceOfOneStatementPostItOnce) {
  // Days below 10 get a leading zero to make dates such as 02/01/2027. With 28 lines the statement
  // fits in one run of 50.
  std::string statement = kHeader;
  for (int day = 1; day <= 28; ++day)
    statement +=
        (day < 10 ? "0" : "") + std::to_string(day) + "/01/2027,Tesco,,-1.00\n";
  // Written here and not through Import, which rewrites the statement and waits for its command to
  // end before another could start.
  WriteBytes(scratch_.File("statement.csv"), statement);
  const std::string one = Acct() + " import " +
                          ShellQuoted(Company() + "/company.session") +
                          " statement.csv --rules bank.rules";
  // The first command goes to the background while the second runs, and wait holds the shell until
  // both have ended. Either may get the ledger first, so the joint output is searched for both
  // reports in no set order.
  const ShellOutcome both =
      RunShell(scratch_, "cd " + ShellQuoted(scratch_.Path()) + " && (" + one +
                             " & " + one + "; wait)");
  EXPECT_THAT(both.out, HasSubstr("28 lines posted, 0 lines already"));
  EXPECT_THAT(both.out, HasSubstr("0 lines posted, 28 lines already"));
  EXPECT_EQ(PostingRows().size(), 56u);
}

TEST_F(ImportCommandTest, ADryRunShowsTheRunAndChangesNoByte) {
  const std::map<std::string, std::string> before = Files();
  // The listing goes to standard output, where a real import would print it to printer.txt. Its
  // one row shows both sides of the payment: 23.45 to account 7 and 23.45 to account 62.
  const ShellOutcome dry = Import(
      std::string(kHeader) + "02/01/2027,TESCO,CARD1,-23.45\n", " --dry-run");
  ASSERT_EQ(dry.status, 0) << dry.err;
  EXPECT_THAT(dry.out, HasSubstr("NOMINAL POSTINGS"));
  EXPECT_THAT(dry.out, HasSubstr("\n 1     02.01.27     7      TESCO        "
                                 "23.45        62     TESCO        23.45\n"));
  EXPECT_THAT(dry.out,
              HasSubstr("statement.csv: 1 line to post, 0 lines already "
                        "imported, 0 lines placed in suspense (a dry run: "
                        "nothing posted)\n"));
  EXPECT_EQ(Files(), before);
}

TEST_F(ImportCommandTest, BadInputIsRefusedByFileLineAndFieldChangingNothing) {
  const std::map<std::string, std::string> before = Files();
  const struct {
    std::string statement, rules, said;
  } cases[] = {
      {std::string(kHeader) + "02/01/2027,\"open,,1\n", kRules,
       "statement.csv line 2: a quoted field that is never closed"},
      {std::string(kHeader) + "02/01/2027,x,,1.2.3\n", kRules,
       "statement.csv line 2, amount: \"1.2.3\" is not an amount"},
      {std::string(kHeader) + "31/02/2027,x,,1\n", kRules,
       "statement.csv line 2, date: \"31/02/2027\" is not a day"},
      {std::string(kHeader) + "02/01/2027,x,,0.00\n", kRules,
       "statement.csv line 2, amount: the amount is empty or zero"},
      {std::string(kHeader) + "02/01/2027,Caf\xE9,,1\n03/01/2027,\x80,,1\n",
       kRules, "statement.csv line 3: neither UTF-8 nor Latin-1"},
      {std::string(kHeader) + "02/01/2027,x,,1\n",
       std::string(kRules) + "if x\n account2 999\n",
       "statement.csv line 2, account2: the ledger has no account 999"},
      {std::string(kHeader) + "02/01/2027,x,,1\n",
       std::string(kRules) + "status *\n",
       "bank.rules line 10: the field status is not supported"},
      {std::string(kHeader) + "02/01/2027,ok,,1\n03/01/2027,x,,1x.5\n", kRules,
       "statement.csv line 3, amount"},
  };
  for (const auto& c : cases) {
    // Import leaves the rules file alone, so each case writes its own before the run.
    WriteBytes(scratch_.File("bank.rules"), c.rules);
    const ShellOutcome run = Import(c.statement);
    // Status 1 means input that was refused; a command line that cannot be used gives 2, as the
    // next test expects.
    EXPECT_EQ(run.status, 1) << c.said;
    EXPECT_THAT(run.err, HasSubstr(c.said));
    EXPECT_THAT(run.err, HasSubstr("nothing was posted"));
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Files(), before) << c.said;
  }
}

TEST_F(ImportCommandTest, RefusesACommandLineItCannotUse) {
  // The arguments are pasted into the command unquoted so that the shell splits them. None of the
  // files named exist, so the complaint has to come from the arguments before a file is opened.
  const struct {
    std::string arguments, complaint;
  } cases[] = {
      {"", "the session file is missing"},
      {"x.session", "the statement is missing"},
      {"x.session s.csv", "name the rules file: --rules RULES"},
      {"x.session s.csv --rules", "--rules needs a file"},
      {"x.session s.csv t.csv --rules r", "too many arguments"},
      {"x.session s.csv --rules r --post", "unknown option --post"},
  };
  for (const auto& c : cases) {
    const ShellOutcome run =
        RunShell(scratch_, Acct() + " import " + c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_THAT(run.err, HasSubstr(c.complaint));
    EXPECT_THAT(run.err, HasSubstr("usage: acct import SESSIONFILE"));
  }
}

// What was imported, exported and read back by hledger, gives the
// balances hledger gives the statement by the same rules.
TEST_F(ImportCommandTest, TheExportGivesHledgersBalancesOfTheStatement) {
  if (!OnPath("hledger")) GTEST_SKIP() << "hledger is not installed";
  const std::string statement = std::string(kHeader) +
                                "02/01/2027,TESCO STORES,CARD1,-23.45\n"
                                "03/01/2027,Invoice 17 paid,BGC,120.00\n"
                                "04/01/2027,Window cleaner,SO,-8.00\n"
                                "04/01/2027,tesco again,SO,-1.05\n";
  ASSERT_EQ(Import(statement).status, 0);
  // An export without options is a journal, which hledger reads back as its own format.
  WriteBytes(scratch_.File("books.journal"), Export("").out);
  const std::string here = "cd " + ShellQuoted(scratch_.Path()) + " && ";
  // In brackets: the input the kit gives the command is the pipeline's,
  // not the last step's.
  const std::string balances =
      " --flat -N -O csv | tr -d '\"' | sed 's/ GBP//')";
  const ShellOutcome ours = RunShell(
      scratch_,
      here + "(hledger -f books.journal bal not:'OUT OF BALANCE'" + balances);
  const ShellOutcome theirs = RunShell(
      scratch_, here + "(hledger -f statement.csv --rules-file bank.rules bal" +
                    balances);
  ASSERT_EQ(ours.status, 0) << ours.err;
  ASSERT_EQ(theirs.status, 0) << theirs.err;
  EXPECT_EQ(ours.out, theirs.out) << ours.err << theirs.err;
  // A figure worked by hand, -23.45 + 120.00 - 8.00 - 1.05 = 87.50, so that two outputs equally
  // empty or equally wrong do not pass.
  EXPECT_THAT(ours.out, HasSubstr("062 BANK CURRENT ACCOUNT,87.50"));
}

}  // namespace
}  // namespace books::testing
