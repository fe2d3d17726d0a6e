// Installs the built system into a fresh prefix as a packager would, and
// configures the sources on a machine without the test libraries.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/kit/harness.h"
#include "tests/kit/shell.h"

namespace books::testing {
namespace {

// Terminal output without its overstrikes (bold is "X\bX", underline
// "_\bX"), as it reads on the page.
std::string Plain(const std::string& text) {
  std::string plain;
  for (char c : text) {
    if (c == '\b') {
      // A backspace takes back the character before it, so "_\bX" leaves X. The check is needed
      // because pop_back on an empty string is undefined.
      if (!plain.empty()) plain.pop_back();
    } else {
      plain += c;
    }
  }
  return plain;
}

// A missing path gives false, since a failed stat ends the condition before the mode is looked at.
// Directories are ruled out too, although they often have the execute bit.
bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         (info.st_mode & S_IXUSR) != 0;
}

// The install runs once for the whole suite and its result is shared through the static members,
// so tests must only read what lies under the prefix. Each test gets its own `dir` to run commands
// in.
class InstallTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new TempDir;
    scratch_ = new TempDir;
    // cmake --install copies what is already built and builds nothing, so the build folder must be
    // complete. The outcome is only stored here; each test asserts its status first.
    install_ =
        RunShell(*scratch_, ShellQuoted(ACCT_CMAKE_COMMAND) + " --install " +
                                ShellQuoted(ACCT_BUILD_DIR) + " --prefix " +
                                ShellQuoted(prefix_->Path()));
  }
  static void TearDownTestSuite() {
    delete prefix_;
    delete scratch_;
  }
  static std::string Installed(const std::string& relative) {
    return prefix_->File(relative);
  }
  static std::string ManPage() { return Installed("share/man/man1/acct.1"); }

  static TempDir* prefix_;
  static TempDir* scratch_;
  static ShellOutcome install_;
  TempDir dir;
};

TempDir* InstallTest::prefix_ = nullptr;
TempDir* InstallTest::scratch_ = nullptr;
ShellOutcome InstallTest::install_;

TEST_F(InstallTest, PutsTheProgramManPageAndDocumentsUnderThePrefix) {
  ASSERT_EQ(install_.status, 0) << install_.out << install_.err;
  EXPECT_TRUE(IsExecutableFile(Installed("bin/acct")));
  // rfind with position 0 can match only at the start, so this asks whether the page begins with
  // its title line.
  EXPECT_EQ(Slurp(ManPage()).rfind(".TH ACCT 1 ", 0), 0u);
  EXPECT_NE(Slurp(Installed("share/doc/acct/README.md")).find("# Books"),
            std::string::npos);
  EXPECT_NE(
      Slurp(Installed("share/doc/acct/chart-of-accounts.md")).find("NOMCAT"),
      std::string::npos);

  // Running the installed copy shows that it starts from the prefix and not just that it was
  // copied there.
  const ShellOutcome help =
      RunShell(dir, ShellQuoted(Installed("bin/acct")) + " --help");
  EXPECT_EQ(help.status, 0) << help.err;
  EXPECT_NE(help.out.find("usage: acct start"), std::string::npos);
}

// Every sub-command that `acct --help` offers has its entry in the man
// page's synopsis, so a new command cannot go out undocumented.
TEST_F(InstallTest, ManPageNamesEverySubCommandOfTheHelp) {
  ASSERT_EQ(install_.status, 0) << install_.err;
  const ShellOutcome help =
      RunShell(dir, ShellQuoted(Installed("bin/acct")) + " --help");
  const std::string page = Slurp(ManPage());
  const std::string synopsis = page.substr(0, page.find(".SH DESCRIPTION"));
  std::istringstream lines(help.out);
  int commands = 0;
  for (std::string line; std::getline(lines, line);) {
    const std::string usage = "usage: acct ";
    if (line.rfind(usage, 0) != 0) continue;
    std::string command = line.substr(usage.size());
    command = command.substr(0, command.find(' '));
    ++commands;
    // The page writes every hyphen of a command as the minus it is typed.
    std::string entry = ".B ";
    for (char c : command)
      entry += c == '-' ? std::string("\\-") : std::string(1, c);
    entry += "\n";
    EXPECT_NE(synopsis.find(entry), std::string::npos)
        << "the man page's synopsis lacks " << command;
  }
  EXPECT_GE(commands, 4);
}

TEST_F(InstallTest, ManPageRendersWithoutWarnings) {
  ASSERT_EQ(install_.status, 0) << install_.err;
  // Either formatter is enough to run the test, and where both are installed both are checked.
  if (!OnPath("groff") && !OnPath("man")) GTEST_SKIP() << "no groff or man";
  if (OnPath("groff")) {
    // -ww turns on all of groff's warnings. They go to the error output and need not change the
    // exit status, so that output must be empty as well.
    const ShellOutcome groff =
        RunShell(dir, "groff -man -Tutf8 -ww " + ShellQuoted(ManPage()));
    EXPECT_EQ(groff.status, 0);
    EXPECT_EQ(groff.err, "");
    EXPECT_NE(Plain(groff.out).find("EXIT STATUS"), std::string::npos);
  }
  if (OnPath("man")) {
    // The fixed width keeps the line breaks, and so the phrase looked for, the same on every
    // terminal. MAN_KEEP_STDERR keeps formatter messages that man may otherwise discard, and -l
    // reads this very file instead of searching for a page.
    const ShellOutcome man = RunShell(
        dir, "MANWIDTH=80 MAN_KEEP_STDERR=1 man -l " + ShellQuoted(ManPage()));
    EXPECT_EQ(man.status, 0);
    EXPECT_EQ(man.err, "");
    EXPECT_NE(Plain(man.out).find("acct - stock control"), std::string::npos);
  }
}

// A fresh configure of the sources into `folder` with `options`.
ShellOutcome Configure(const TempDir& dir, const std::string& folder,
                       const std::string& options) {
  // The build tree goes into the test's own folder, so nothing is written to an existing build.
  // Each call needs a new `folder`, because CMake would take cached options from an earlier
  // configure.
  return RunShell(dir, ShellQuoted(ACCT_CMAKE_COMMAND) + " -S " +
                           ShellQuoted(ACCT_SOURCE_DIR) + " -B " +
                           ShellQuoted(dir.File(folder)) + " " + options);
}

// The README's first command on a machine with only a compiler, CMake and
// ncurses: the configure goes through and says what it leaves out.
TEST(ConfigureTest, SucceedsWithoutGoogleTestOrGoogleBenchmark) {
  TempDir dir;
  // These switches make find_package report the libraries as missing even where they are
  // installed, so the test gives the same result on a developer's machine.
  const ShellOutcome configure =
      Configure(dir, "build",
                "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON"
                " -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON");
  EXPECT_EQ(configure.status, 0) << configure.out << configure.err;
  EXPECT_NE(configure.out.find("GoogleTest not found: the tests are not built"),
            std::string::npos)
      << configure.out;
  EXPECT_NE(configure.out.find("Google Benchmark not found"),
            std::string::npos);

  // With the tools required, the same missing GoogleTest must stop the configure instead of
  // dropping the tests quietly.
  const ShellOutcome required =
      Configure(dir, "required",
                "-DACCT_REQUIRE_TEST_TOOLS=ON"
                " -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON");
  EXPECT_NE(required.status, 0) << "the test runs must insist on GoogleTest";
}

}  // namespace
}  // namespace books::testing
