// A closing value whose account is free (an accrued or a prepaid expense)
// is set against the account of its contra category: that account itself
// is refused as the expense account, since the adjustment would post to it
// both ways, which is nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "setup/company_layout.h"
#include "setup/new_company.h"
#include "tests/kit/file_bytes.h"
#include "tests/kit/shell.h"
#include "tests/kit/temp_dir.h"

namespace books::testing {
namespace {

constexpr CalendarDate kDay{2025, 6, 15};

TEST(ClosingPairsTest, AnExpenseAccountThatIsItsOwnContraIsRefused) {
  TempDir dir;
  CompanyOptions options;
  options.company_name = "DEMO LTD";
  options.demo = true;
  ASSERT_EQ(CreateCompany(dir.File("co"), options, kDay).status, 0);
  const char* binary = std::getenv("ACCT_BINARY");
  ASSERT_NE(binary, nullptr) << "ACCT_BINARY is not set";
  const struct {
    std::string item;
    std::string account;
    std::string refusal;  // empty: taken, the value is asked next
  } cases[] = {
      {"4", "67",
       "Account 67 is the GB account itself; give the account the ACCRUED "
       "EXPENSE is for"},
      {"5", "60",
       "Account 60 is the FB account itself; give the account the PREPAID "
       "EXPENSE is for"},
      {"4", "18", ""},
      {"5", "21", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("item " + c.item + ", account " + c.account);
    const std::string before = ReadBytes(dir.File("co/NOMPOST"));
    WriteBytes(dir.File("keys"),
               "YD\r010126\r" + c.item + "\r" + c.account + "\r");
    const ShellOutcome run = RunShell(
        dir, "cd " + ShellQuoted(dir.Path()) + " && " + std::string(binary) +
                 " start co/company.session LGACCPRD " +
                 "--keys keys --log log --screen screen");
    EXPECT_EQ(run.status, 3) << run.err;  // the keys end at a question
    const std::string log = ReadBytes(dir.File("log"));
    if (c.refusal.empty()) {
      EXPECT_EQ(log.find("hint "), std::string::npos) << log;
    } else {
      EXPECT_NE(log.find("hint " + c.refusal + "\n"), std::string::npos) << log;
      EXPECT_NE(ReadBytes(dir.File("screen")).find(c.refusal),
                std::string::npos);
    }
    EXPECT_EQ(ReadBytes(dir.File("co/NOMPOST")), before);
  }
}

}  // namespace
}  // namespace books::testing
