// `acct report --reconcile` as scripts run it: hand-made statements of a
// bank account against a ledger that imported some of them and had
// cheques and other entries typed into LGPOST; the report, the exit status
// and every byte of the company checked, and the marks one agreed
// reconciliation leaves for the next.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "tests/kit/file_bytes.h"
#include "tests/kit/shell.h"
#include "tests/kit/temp_dir.h"

namespace books::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// An unset ACCT_BINARY is recorded with ADD_FAILURE, which, unlike the ASSERT macros, does not
// return and so can stand in a function that gives back a string. The name falls back to "acct" so
// that ShellQuoted is not handed a null pointer.
std::string Acct() {
  const char* binary = std::getenv("ACCT_BINARY");
  if (binary == nullptr) ADD_FAILURE() << "ACCT_BINARY is not set";
  return ShellQuoted(binary == nullptr ? "acct" : binary);
}

// The order of the fields must follow the columns of kHeader, and skip 1 passes over that heading
// line. A line goes to account2 031 unless its description meets the salary condition, which puts
// it to 001. The bank account written 062 here is the 62 of the typed keys and the report.
const char kRules[] =
    "skip 1\n"
    "fields date, description, amount, balance\n"
    "account1 062 BANK CURRENT ACCOUNT\n"
    "account2 031 SUNDRY EXPENSES\n"
    "if ^salary\n"
    " account2 001\n";

const char kHeader[] = "date,description,amount,balance\n";

// The balance column has to follow from the amounts: 1000.00 less 20.00 is 980.00, and 500.00 more
// is 1480.00. That last figure is the closing balance the tests expect.
const char kJanuary[] =
    "2027-01-02,Salary,1000.00,1000.00\n"
    "2027-01-05,Window cleaner,-20.00,980.00\n"
    "2027-01-09,Salary,500.00,1480.00\n";

// GoogleTest builds a new fixture for each test, so a test starts from a newly made company and
// has to import or type whatever it needs in the ledger.
class ReconcileCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(
        RunShell(scratch_, testing::Acct() + " new " + ShellQuoted(Company()))
            .status,
        0);
    // One date for every run, whatever day the tests run on.
    WriteBytes(Session(),
               ReadBytes(Session()) + "session_date = \"31.01.27\"\n");
    // The rules lie beside the company directory and not in it, as do the statements and the keys,
    // so writing them does not disturb a comparison of Files().
    WriteBytes(scratch_.File("bank.rules"), kRules);
  }

  std::string Company() const { return scratch_.File("co"); }
  std::string Session() const { return Company() + "/company.session"; }

  // This member hides the free function of the same name, hence testing::Acct(), where testing is
  // books::testing and not GoogleTest's ::testing. The cd lets commands use relative names such as
  // co/company.session. The command is passed on unquoted for the shell to split, so a name with a
  // blank in it would need quoting by the caller.
  ShellOutcome Acct(const std::string& command) {
    return RunShell(scratch_, "cd " + ShellQuoted(scratch_.Path()) + " && " +
                                  testing::Acct() + " " + command);
  }

  ShellOutcome Import(const std::string& name, const std::string& lines) {
    WriteBytes(scratch_.File(name), kHeader + lines);
    return Acct("import co/company.session " + name + " --rules bank.rules");
  }

  // The text in more is joined straight to the command, so it must begin with a blank, as "
  // --mark" does.
  ShellOutcome Reconcile(const std::string& name, const std::string& lines,
                         const std::string& more = "") {
    WriteBytes(scratch_.File(name), kHeader + lines);
    return Acct("report co/company.session --reconcile " + name +
                " --rules bank.rules" + more);
  }

  // Keys typed into LGPOST: one line, then the narrative, and out.
  void Type(const std::string& date, const std::string& debit,
            const std::string& credit, const std::string& reference,
            const std::string& amount) {
    // Both sides take the same reference and amount, so the entry balances. The N near the end has
    // no Enter of its own; the two E and Enter pairs after it leave the menu and the session, as
    // kLeaveSession does.
    const std::string keys = "\r" + date + "\r" + debit + "\r" + reference +
                             "\r" + amount + "\r" + credit + "\r" + reference +
                             "\r" + amount + "\rE\rTYPED\rE\rNE\rE\r";
    WriteBytes(scratch_.File("keys"), keys);
    // A failed ASSERT returns from this helper only, and the calling test runs on, so later
    // failures in the same test may merely follow from this one.
    ASSERT_EQ(Acct("start co/company.session LGPOST --keys keys").status, 0);
  }

  // The session date set in SetUp is the date of this month end, which is why a later refusal
  // names 31.01.27.
  void MonthEnd() {
    WriteBytes(scratch_.File("keys"), "Y\rN\rE\rE\r");
    ASSERT_EQ(Acct("start co/company.session LGMONTH --keys keys").status, 0);
  }

  // Maps names to contents, so comparing two results shows a file added, removed or altered by a
  // single byte. Only regular files directly in the company directory are read; subdirectories are
  // not entered.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(Company()))
      if (entry.is_regular_file())
        files[entry.path().filename().string()] =
            ReadBytes(entry.path().string());
    return files;
  }

  TempDir scratch_;
};

// The imported lines bring the ledger to 1480.00 and the cheque of 07.01.27 takes it to 1434.50.
// The difference of 45.50 is that cheque, so the report agrees and the status is 0.
TEST_F(ReconcileCommandTest, AnUnpresentedChequeExplainsTheDifference) {
  ASSERT_EQ(Import("january.csv", kJanuary).status, 0);
  Type("070127", "31", "62", "CHQ101", "45.50");
  Type("120127", "31", "62", "CHQ102", "10");  // after the statement
  // Taken after the import and the typing, so that only the report itself could make a difference.
  const auto before = Files();
  const ShellOutcome report = Reconcile("january.csv", kJanuary);
  EXPECT_EQ(report.status, 0) << report.err;
  EXPECT_EQ(report.err, "");
  EXPECT_THAT(report.out, HasSubstr("BANK RECONCILIATION\n"
                                    "ACCOUNT 62 BANK CURRENT ACCOUNT   "
                                    "STATEMENT january.csv\n"));
  EXPECT_THAT(report.out,
              HasSubstr("STATEMENT LINES 02.01.27 TO 09.01.27: 3, 3 IMPORTED, "
                        "0 SETTLED BEFORE\nNOT RECONCILED BEFORE\n"));
  EXPECT_THAT(
      report.out,
      HasSubstr(
          "BALANCE PER STATEMENT AT 09.01.27                             "
          "1480.00 Dr\n"
          "  (FROM THE BALANCE COLUMN, LINE 4)\n"
          "BALANCE PER LEDGER AT 09.01.27                                "
          "1434.50 Dr\n"
          "DIFFERENCE (STATEMENT LESS LEDGER)                              "
          "45.50 Dr\n\n"
          "POSTINGS IN THE LEDGER NOT ON THE STATEMENT\n"
          "  07.01.27  CHQ101                                              "
          "45.50 Cr\n"
          "  TOTAL                                                         "
          "45.50 Cr\n\n"
          "EXPLAINED BY THE LISTS ABOVE                                    "
          "45.50 Dr\n"));
  // The line break before the word matters: "NOT RECONCILED BEFORE" stands in this same report and
  // would satisfy a search for RECONCILED alone.
  EXPECT_THAT(report.out, HasSubstr("=\nRECONCILED\n"));
  EXPECT_THAT(report.out, Not(HasSubstr("CHQ102")));
  EXPECT_EQ(Files(), before) << "a report without --mark changed the books";
}

TEST_F(ReconcileCommandTest, LinesNotImportedAreListedAndKeepTheMarkOff) {
  ASSERT_EQ(Import("part.csv", "2027-01-02,Salary,1000.00,1000.00\n").status,
            0);
  const ShellOutcome report = Reconcile("january.csv", kJanuary);
  // Lines missing from the ledger do not fail a plain report as long as they explain the
  // difference: 1480.00 less 1000.00 is 480.00, which is 500.00 less 20.00.
  EXPECT_EQ(report.status, 0) << report.err;
  EXPECT_THAT(report.out,
              HasSubstr("STATEMENT LINES NOT IN THE LEDGER\n"
                        "  LINE 3   05.01.27  Window cleaner  NOT YET IMPORTED "
                        "          20.00 Cr\n"
                        "  LINE 4   09.01.27  Salary          NOT YET IMPORTED "
                        "         500.00 Dr\n"
                        "  TOTAL                                               "
                        "         480.00 Dr\n"));
  EXPECT_THAT(report.out, HasSubstr("\nRECONCILED\n"));
  const auto before = Files();
  const ShellOutcome mark = Reconcile("january.csv", kJanuary, " --mark");
  // The same statement that reconciles with status 0 is refused once --mark is added, because two
  // of its lines are still to be imported.
  EXPECT_EQ(mark.status, 1);
  EXPECT_THAT(mark.err, HasSubstr("2 statement lines are not in the ledger: "
                                  "import them"));
  EXPECT_THAT(mark.err, HasSubstr("; nothing was marked\n"));
  EXPECT_EQ(Files(), before);
  // Imported, they are in the ledger and the statement can be marked.
  ASSERT_EQ(Import("january.csv", kJanuary).status, 0);
  // january.csv repeats the line already imported from part.csv, and that overlap hinders neither
  // the import nor the mark.
  EXPECT_EQ(Reconcile("january.csv", kJanuary, " --mark").status, 0);
}

TEST_F(ReconcileCommandTest, TheClosingBalanceFromTheColumnOrTheCommandLine) {
  ASSERT_EQ(Import("january.csv", kJanuary).status, 0);
  // The balance given takes the place of the 1480.00 in the column. With nothing listed to account
  // for it, the whole 0.01 is left unexplained; the report is still printed, but the status is 1.
  const ShellOutcome given =
      Reconcile("january.csv", kJanuary, " --closing-balance 1480.01");
  EXPECT_EQ(given.status, 1);
  EXPECT_THAT(given.out, HasSubstr("BALANCE PER STATEMENT AT 09.01.27        "
                                   "                     1480.01 Dr\n"
                                   "  (AS GIVEN)\n"));
  EXPECT_THAT(given.out,
              HasSubstr("\nNOT RECONCILED: NOT EXPLAINED                     "
                        "               0.01 Dr\n"));
  const auto before = Files();
  EXPECT_EQ(
      Reconcile("january.csv", kJanuary, " --closing-balance 1480.01 --mark")
          .status,
      1);
  EXPECT_EQ(Files(), before) << "a statement that does not agree was marked";

  // A statement without balances needs the balance given.
  WriteBytes(scratch_.File("plain.rules"),
             "skip 1\nfields date, description, amount, \naccount1 62\n"
             "account2 31\n");
  // The file still has its balance column, but plain.rules leaves the fourth field unnamed, so the
  // figures in it are not used.
  WriteBytes(scratch_.File("plain.csv"), std::string(kHeader) + kJanuary);
  const ShellOutcome none = Acct(
      "report co/company.session --reconcile plain.csv --rules plain.rules");
  EXPECT_EQ(none.status, 1);
  // The refusal comes before any of the report is printed, so a script finds the reason on the
  // error output alone.
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err,
            "acct: plain.csv gives no closing balance: the rules name no "
            "balance column (fields ..., balance); give the closing "
            "balance\n");
  // The amount may be written with a comma for the thousands. The ledger still holds what
  // january.csv brought in, so the same lines under another file name and other rules agree with
  // it.
  const ShellOutcome plain = Acct(
      "report co/company.session --reconcile plain.csv --rules "
      "plain.rules --closing-balance 1,480.00");
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_THAT(plain.out, HasSubstr("\nRECONCILED\n"));
  // An amount that cannot be read gives status 2, apart from the 1 of a statement that is refused
  // or does not agree.
  EXPECT_EQ(Acct("report co/company.session --reconcile plain.csv --rules "
                 "plain.rules --closing-balance lots")
                .status,
            2);
}

// The second statement starts where the first was marked: its overlapping
// line settled, the cheque still outstanding though the month end has
// emptied the posting file, then presented and taken out at review.
TEST_F(ReconcileCommandTest, TheNextReportStartsFromTheLastMarked) {
  ASSERT_EQ(Import("january.csv", kJanuary).status, 0);
  Type("070127", "31", "62", "CHQ101", "45.50");
  const ShellOutcome first = Reconcile("january.csv", kJanuary, " --mark");
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_THAT(first.out,
              HasSubstr("co/BANKSEEN: 3 lines marked as reconciled at "
                        "09.01.27, 1 posting outstanding\n"));
  const std::string seen = ReadBytes(Company() + "/BANKSEEN");
  // Amounts are kept in hundredths with credits negative: 148000 is the closing 1480.00 and -4550
  // the cheque of 45.50. Being one string, the expectation also fixes the order, with the closing
  // balance and the outstanding posting directly after the last settled line.
  EXPECT_THAT(seen, HasSubstr("R\t62|2027-01-09|50000|D:SALARY|1\n"
                              "C\t62|2027-01-09|148000\n"
                              "O\t62|2027-01-07|-4550|CHQ101|1\n"));
  // This has to follow the mark, since a statement ending on 09.01.27 is refused once the month
  // end has run, as the end of this test shows.
  MonthEnd();

  // The first line repeats the last of January and so counts as settled before. The second carries
  // the balance on from there: 1480.00 less 300.00 is 1180.00.
  const std::string february =
      "2027-01-09,Salary,500.00,1480.00\n"
      "2027-02-02,Rent,-300.00,1180.00\n";
  ASSERT_EQ(Import("february.csv", february).status, 0);
  const ShellOutcome second = Reconcile("february.csv", february);
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_THAT(second.out,
              HasSubstr("2, 1 IMPORTED, 1 SETTLED BEFORE\n"
                        "LAST RECONCILED AT 09.01.27, THE BANK'S BALANCE    "
                        "           1480.00 Dr\n"));
  EXPECT_THAT(second.out,
              HasSubstr("  07.01.27  CHQ101  OUTSTANDING AT THE LAST "
                        "RECONCILIATION      45.50 Cr\n"));
  ASSERT_EQ(Reconcile("february.csv", february, " --mark").status, 0);
  // Marking the same statement again adds nothing.
  const auto marked = Files();
  // Status 0 here means that repeating a mark is accepted, not refused.
  EXPECT_EQ(Reconcile("february.csv", february, " --mark").status, 0);
  EXPECT_EQ(Files(), marked);

  // A statement that ends before the month end cannot be reconciled now.
  const ShellOutcome old = Reconcile("old.csv", kJanuary);
  EXPECT_EQ(old.status, 1);
  EXPECT_THAT(old.err,
              HasSubstr("acct: the month end of 31.01.27 has carried forward "
                        "the postings after the statement's last date, "
                        "09.01.27"));
}

TEST_F(ReconcileCommandTest, AStatementOfTwoBankAccountsIsRefused) {
  WriteBytes(scratch_.File("two.rules"),
             "skip 1\nfields date, description, amount, balance\n"
             "account1 62\naccount2 31\nif deposit\n account1 63\n");
  WriteBytes(scratch_.File("two.csv"), std::string(kHeader) +
                                           "2027-01-02,Salary,10,10\n"
                                           "2027-01-03,deposit,5,15\n");
  const ShellOutcome two =
      Acct("report co/company.session --reconcile two.csv --rules two.rules");
  EXPECT_EQ(two.status, 1);
  EXPECT_THAT(two.err, HasSubstr("two.csv line 3 is of account 63 and the "
                                 "first of account 62: a reconciliation is "
                                 "of one bank account\n"));
}

}  // namespace
}  // namespace books::testing
