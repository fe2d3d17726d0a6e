// `acct report` as scripts run it: the arguments, and the demonstration
// company's trial balance, whose totals agree, left byte for byte as it was.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/kit/file_bytes.h"
#include "tests/kit/shell.h"
#include "tests/kit/temp_dir.h"

namespace books::testing {
namespace {

// The program under test is the one ACCT_BINARY names. ADD_FAILURE fails the test without ending
// the function, so a missing variable is reported and "acct" stands in, since a null pointer must
// not be made into a string.
std::string Acct() {
  const char* binary = std::getenv("ACCT_BINARY");
  if (binary == nullptr) ADD_FAILURE() << "ACCT_BINARY is not set";
  return ShellQuoted(binary == nullptr ? "acct" : binary);
}

TEST(ReportCommand, RefusesWhatItCannotDo) {
  TempDir scratch;
  struct Case {
    std::string arguments;
    std::string complaint;
  };
  // The arguments reach the shell unquoted, so "a b --trial-balance" arrives as three words, two
  // of them session files. No case creates x.session; the complaints concern the arguments alone.
  const Case cases[] = {
      {"", "the session file is missing"},
      {"x.session", "name the report: --trial-balance"},
      {"a b --trial-balance", "too many arguments"},
      {"x.session --trial-balance --pdf", "unknown option --pdf"},
  };
  for (const Case& c : cases) {
    const ShellOutcome run =
        RunShell(scratch, Acct() + " report " + c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_NE(run.err.find(c.complaint), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("usage: acct report SESSIONFILE --trial-balance"),
              std::string::npos);
  }
}

TEST(ReportCommand, DemoCompanyTrialBalanceAgreesAndChangesNothing) {
  TempDir scratch;
  const std::string folder = scratch.File("demo");
  ASSERT_EQ(
      RunShell(scratch, Acct() + " new " + ShellQuoted(folder) + " --demo")
          .status,
      0);
  const std::string session = ShellQuoted(folder + "/company.session");
  // Taken before both reports, so the comparison at the end covers the text and the CSV run
  // together.
  const std::string before = ReadBytes(folder + "/NOMACC");
  const ShellOutcome text =
      RunShell(scratch, Acct() + " report " + session + " --trial-balance");
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.err, "");
  EXPECT_NE(text.out.find("NOMINAL TRIAL BALANCE\n"), std::string::npos);
  const std::size_t total = text.out.find("GRAND TOTAL");
  ASSERT_NE(total, std::string::npos);
  // Cuts from "GRAND TOTAL" up to the line's end. The length must be checked first, because
  // substr(60, 10) throws on a line shorter than 60.
  const std::string line =
      text.out.substr(total, text.out.find('\n', total) - total);
  // The two totals, debit in columns 41-50 and credit in 61-70, agree.
  ASSERT_EQ(line.size(), 70u);
  EXPECT_EQ(line.substr(40, 10), line.substr(60, 10));

  const ShellOutcome csv = RunShell(
      scratch, Acct() + " report " + session + " --trial-balance --csv");
  ASSERT_EQ(csv.status, 0) << csv.err;
  // rfind with position 0 can match only at the start, so the header must be the first thing
  // written.
  EXPECT_EQ(csv.out.rfind("account,name,debit,credit\r\n", 0), 0u);
  EXPECT_EQ(ReadBytes(folder + "/NOMACC"), before);
}

}  // namespace
}  // namespace books::testing
