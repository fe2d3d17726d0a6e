// A printer command started by a session inherits none of the session's
// files: not the ledger, not the log, not the files read at the start.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <sstream>

#include "setup/company_layout.h"
#include "setup/new_company.h"
#include "tests/kit/ledger_records.h"
#include "tests/kit/shell.h"

namespace books::testing {
namespace {

TEST(InheritedFilesTest, PrinterCommandGetsNoFileOfTheSession) {
  const char* binary = std::getenv("ACCT_BINARY");
  ASSERT_NE(binary, nullptr) << "ACCT_BINARY is not set";
  TempDir dir;
  const std::string folder = dir.File("co");
  CompanyOptions options;
  options.company_name = "FD LTD";
  ASSERT_EQ(CreateCompany(folder, options, CalendarDate{2025, 6, 15}).status,
            0);
  // The printer: a script that lists the descriptors it was started with
  // (the shell adds its own for the script and its redirections).
  const std::string script = folder + "/printer.sh";
  WriteBytes(script,
             "#!/bin/sh\nls -l /proc/$$/fd > \"$(dirname \"$0\")/fds\"\n"
             "cat > /dev/null\n");
  ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
  const std::string session = folder + "/" + kSessionFileName;
  std::string text = ReadBytes(session);
  text = text.substr(0, text.find("printer = ")) + "printer = |" + script +
         text.substr(text.find('\n', text.find("printer = ")));
  WriteBytes(session, text);
  // A posting run of one line, printed, then back out of the session.
  WriteBytes(dir.File("keys"), "\r010625\r1\rA\r10\r2\rA\r10\rE\rE\rN\rE\rE\r");
  // The command's own output goes elsewhere, so that whatever in `dir`
  // the printer holds came from the session.
  TempDir scratch;
  const ShellOutcome run =
      RunShell(scratch, ShellQuoted(binary) + " start " + ShellQuoted(session) +
                            " LGPOST --keys " + ShellQuoted(dir.File("keys")) +
                            " --log " + ShellQuoted(dir.File("log")));
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string listing = ReadBytes(folder + "/fds");
  ASSERT_FALSE(listing.empty());
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t arrow = line.find(" -> ");
    if (arrow == std::string::npos) continue;
    const std::string target = line.substr(arrow + 4);
    if (target == script || target == folder + "/fds") continue;
    EXPECT_EQ(target.find(dir.Path()), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace books::testing
