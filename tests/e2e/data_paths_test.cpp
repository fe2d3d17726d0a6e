// A session whose data path leads nowhere is refused at its start, naming
// the path as written and what it resolves to, before any program looks
// for its files there; a path to a folder, or a file-name prefix that
// files are named after, starts.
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

TEST(DataPathsTest, APathThatLeadsNowhereIsRefusedAtTheStart) {
  TempDir dir;
  CompanyOptions options;
  options.company_name = "DEMO LTD";
  options.demo = true;
  ASSERT_EQ(CreateCompany(dir.File("co"), options, kDay).status, 0);
  const std::string session = ReadBytes(dir.File("co/company.session"));
  // A unit table under a prefix of its own, beside the company's.
  WriteBytes(dir.File("co/OLDUNITS"), ReadBytes(dir.File("co/UNITS")));
  WriteBytes(dir.File("keys"), "E\r");
  const char* binary = std::getenv("ACCT_BINARY");
  ASSERT_NE(binary, nullptr) << "ACCT_BINARY is not set";
  const struct {
    std::string setting;  // replaces the company's empty one
    std::string said;     // empty: the session starts
  } cases[] = {
      {"nominal_path = nosuchdir",
       "acct: co/paths.session: nominal_path = nosuchdir (co/nosuchdir): "
       "there is no such folder, nor a file named after it (such as "
       "co/nosuchdirNOMACC)\n"},
      {"stock_path = nosuchdir/",
       "acct: co/paths.session: stock_path = nosuchdir/ (co/nosuchdir/): "
       "there is no such folder\n"},
      {"units_path = gone/OLD",
       "acct: co/paths.session: units_path = gone/OLD (co/gone/OLD): "
       "there is no folder co/gone\n"},
      {"units_path = OLD", ""},
      {"ledger_path = .", ""},
      {"nominal_path = ../co/", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    const std::string name = c.setting.substr(0, c.setting.find(' '));
    std::string text = session;
    const std::size_t at = text.find(name + " = \"\"\n");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, name.size() + 6, c.setting + "\n");
    WriteBytes(dir.File("co/paths.session"), text);
    const ShellOutcome run =
        RunShell(dir, "cd " + ShellQuoted(dir.Path()) + " && " + binary +
                          " start co/paths.session --keys keys");
    if (c.said.empty()) {
      EXPECT_EQ(run.status, 0) << run.err;
    } else {
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.err, c.said);
    }
  }
}

}  // namespace
}  // namespace books::testing
