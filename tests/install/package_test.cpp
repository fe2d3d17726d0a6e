// The finish a packager and a new user see: `acct --version`, the bash
// completion of the sub-commands, their flags and their files, and the
// Debian package made by cpack, installed into a root of its own and
// removed again without a trace.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/kit/file_bytes.h"
#include "tests/kit/shell.h"

namespace books::testing {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(Version, IsTheProjectsOwn) {
  TempDir dir;
  const ShellOutcome version =
      RunShell(dir, ShellQuoted(std::getenv("ACCT_BINARY")) + " --version");
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(Holds(ReadBytes(std::string(ACCT_SOURCE_DIR) + "/CMakeLists.txt"),
                    "project(acct VERSION " +
                        version.out.substr(5, version.out.size() - 6) + " "))
      << version.out;
  EXPECT_EQ(version.out.rfind("acct ", 0), 0u);
}

struct Completion {
  const char* words;  // the command line so far; the last word is completed
  std::vector<std::string> offered;
};

void PrintTo(const Completion& c, std::ostream* out) { *out << c.words; }

class BashCompletion : public ::testing::TestWithParam<Completion> {};

// What the completion acct writes offers for the words, in a folder holding
// a session file, an archive, a text file, a movements file and a folder.
TEST_P(BashCompletion, OffersTheRightWords) {
  if (!OnPath("bash")) GTEST_SKIP() << "no bash";
  TempDir dir;
  for (const char* file :
       {"company.session", "old.tar.gz", "notes.txt", "delivery.csv"})
    WriteBytes(dir.File(file), "x");
  std::filesystem::create_directory(dir.File("books"));
  TempDir scratch;
  const ShellOutcome written = RunShell(
      scratch, ShellQuoted(std::getenv("ACCT_BINARY")) + " completion bash");
  ASSERT_EQ(written.status, 0) << written.err;
  WriteBytes(scratch.File("acct"), written.out);
  const std::string script =
      "source " + ShellQuoted(scratch.File("acct")) + " && cd " +
      ShellQuoted(dir.Path()) + " && COMP_WORDS=(" + GetParam().words +
      ") && COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) && _acct 2>/dev/null; "
      "printf '%s\\n' \"${COMPREPLY[@]}\" | sort";
  WriteBytes(scratch.File("complete.sh"), script);
  const ShellOutcome outcome =
      RunShell(scratch, "bash " + ShellQuoted(scratch.File("complete.sh")));
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(Lines(outcome.out), GetParam().offered) << outcome.err;
}

const Completion kCompletions[] = {
    {"acct ''",
     {"--help", "--version", "backup", "check", "completion", "demo", "export",
      "import", "new", "report", "restore", "start", "stock-import"}},
    {"acct report company.session --",
     {"--closing-balance", "--csv", "--mark", "--reconcile", "--rules",
      "--trial-balance"}},
    {"acct import ''", {"books/", "company.session"}},
    {"acct import company.session ''", {"books/", "delivery.csv"}},
    {"acct import company.session delivery.csv --rules n", {"notes.txt"}},
    {"acct import company.session --rules notes.txt ''",
     {"books/", "delivery.csv"}},
    {"acct completion ''", {"bash"}},
    {"acct --help st", {"start", "stock-import"}},
    {"acct stock-import company.session ''", {"books/", "delivery.csv"}},
    {"acct stock-import company.session delivery.csv --", {"--dry-run"}},
    {"acct re", {"report", "restore"}},
    {"acct export company.session --",
     {"--as-at", "--beancount", "--csv", "--journal", "--output", "--parts-csv",
      "--stock", "--stock-csv"}},
    {"acct export company.session --stock --as-at ''", {}},
    {"acct backup --v", {"--verify"}},
    {"acct restore old.tar.gz books --", {"--replace"}},
    {"acct start ''", {"books/", "company.session"}},
    {"acct check co", {"company.session"}},
    {"acct start company.session LGPO", {"LGPOST"}},
    {"acct start company.session --keys n", {"notes.txt"}},
    {"acct backup --verify ''", {"books/", "old.tar.gz"}},
    {"acct restore ''", {"books/", "old.tar.gz"}},
    {"acct restore old.tar.gz ''", {"books"}},
    {"acct new --name ''", {}},
};

INSTANTIATE_TEST_SUITE_P(Words, BashCompletion,
                         ::testing::ValuesIn(kCompletions));

// The package made from this build: what it holds, what it depends on, and
// an install into a root of its own that runs the demo and is removed
// cleanly.
TEST(DebianPackage, InstallsRunsAndRemovesCleanly) {
  if (!OnPath("dpkg-deb") || !OnPath("dpkg"))
    GTEST_SKIP() << "not a Debian system";
  TempDir scratch;
  const ShellOutcome made = RunShell(
      scratch,
      ShellQuoted(ACCT_CPACK_COMMAND) + " -G DEB --config " +
          ShellQuoted(std::string(ACCT_BUILD_DIR) + "/CPackConfig.cmake") +
          " -B " + ShellQuoted(scratch.File("package")));
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  std::string package;
  for (const auto& entry :
       std::filesystem::directory_iterator(scratch.File("package")))
    if (entry.path().extension() == ".deb") package = entry.path();
  ASSERT_NE(package, "") << made.out;

  const ShellOutcome listed =
      RunShell(scratch, "dpkg-deb -c " + ShellQuoted(package));
  for (const char* file : {"./usr/bin/acct", "./usr/share/man/man1/acct.1",
                           "./usr/share/doc/acct/README.md",
                           "./usr/share/doc/acct/chart-of-accounts.md",
                           "./usr/share/bash-completion/completions/acct"})
    EXPECT_TRUE(Holds(listed.out, std::string(file) + "\n") ||
                Holds(listed.out, std::string(file) + ".gz\n"))
        << file << " is not in the package:\n"
        << listed.out;
  const ShellOutcome depends =
      RunShell(scratch, "dpkg-deb -f " + ShellQuoted(package) + " Depends");
  for (const char* library : {"libc6", "libncursesw6", "libarchive13"})
    EXPECT_TRUE(Holds(depends.out, library)) << depends.out;
  // Every library the packaged acct names, the ones it links and the ones
  // it loads by dlopen when a run needs them (which dpkg-shlibdeps cannot
  // see), is in a package it depends on: a dlopen'ed library left out
  // would be found missing only by the first backup or PDF print run.
  const ShellOutcome extracted =
      RunShell(scratch, "dpkg-deb -x " + ShellQuoted(package) + " " +
                            ShellQuoted(scratch.File("extracted")));
  ASSERT_EQ(extracted.status, 0) << extracted.err;
  const ShellOutcome sonames = RunShell(
      scratch, "(grep -aoE 'lib[A-Za-z0-9_+-]+\\.so\\.[0-9]+' " +
                   ShellQuoted(scratch.File("extracted/usr/bin/acct")) +
                   " | sort -u)");
  const std::vector<std::string> named = Lines(sonames.out);
  for (const char* loaded : {"libarchive.so.13", "libcrypto.so.3",
                             "libdeflate.so.0", "libcairo.so.2"})
    EXPECT_NE(std::find(named.begin(), named.end(), loaded), named.end())
        << loaded << " is not among the libraries acct names:\n"
        << sonames.out;
  for (const std::string& soname : named) {
    const ShellOutcome owner =
        RunShell(scratch, "(dpkg-query -S " + ShellQuoted("*/" + soname) +
                              " | cut -d: -f1 | sort -u)");
    const std::vector<std::string> packages = Lines(owner.out);
    ASSERT_FALSE(packages.empty())
        << "no package on this machine holds " << soname;
    bool depended_on = false;
    for (const std::string& holder : packages)
      depended_on |= Holds(", " + depends.out, ", " + holder + " ") ||
                     Holds(", " + depends.out, ", " + holder + ",") ||
                     Holds(", " + depends.out, ", " + holder + "\n");
    EXPECT_TRUE(depended_on)
        << soname << " (in " << owner.out
        << ") is not among the dependencies: " << depends.out;
  }

  // dpkg on a root of its own: nothing of this machine is touched.
  const std::string root = scratch.File("root");
  std::filesystem::create_directories(root + "/var/lib/dpkg/info");
  std::filesystem::create_directories(root + "/var/lib/dpkg/updates");
  WriteBytes(root + "/var/lib/dpkg/status", "");
  const std::string dpkg = "dpkg --root=" + ShellQuoted(root) +
                           " --force-not-root --force-depends"
                           " --force-script-chrootless --log=/dev/null ";
  const ShellOutcome installed =
      RunShell(scratch, dpkg + "-i " + ShellQuoted(package));
  ASSERT_EQ(installed.status, 0) << installed.out << installed.err;
  const std::string acct = root + "/usr/bin/acct";
  const ShellOutcome version =
      RunShell(scratch, ShellQuoted(acct) + " --version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("acct ", 0), 0u) << version.out;
  // The demo, headless: made on first use, then left from the top menu.
  WriteBytes(scratch.File("keys"), "E\r");
  const ShellOutcome demo = RunShell(
      scratch, "HOME=" + ShellQuoted(scratch.File("home")) +
                   " XDG_DATA_HOME= " + ShellQuoted(acct) + " demo --keys " +
                   ShellQuoted(scratch.File("keys")) + " --screen " +
                   ShellQuoted(scratch.File("screen")));
  EXPECT_EQ(demo.status, 0) << demo.err;
  EXPECT_TRUE(Holds(ReadBytes(scratch.File("screen")), "DEMONSTRATION"));
  // The installed acct finds the archive libraries it loads for a backup.
  const ShellOutcome backup = RunShell(
      scratch, ShellQuoted(acct) + " backup " +
                   ShellQuoted(scratch.File(
                       "home/.local/share/books-demo/company.session")) +
                   " --output " + ShellQuoted(scratch.File("demo.tar.gz")) +
                   " && " + ShellQuoted(acct) + " backup --verify " +
                   ShellQuoted(scratch.File("demo.tar.gz")));
  EXPECT_EQ(backup.status, 0) << backup.out << backup.err;

  const ShellOutcome removed = RunShell(scratch, dpkg + "-r acct");
  EXPECT_EQ(removed.status, 0) << removed.out << removed.err;
  std::vector<std::string> left;
  if (std::filesystem::exists(root + "/usr"))
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(root + "/usr"))
      if (!entry.is_directory()) left.push_back(entry.path());
  EXPECT_TRUE(left.empty()) << "left after the removal: " << left.front();
}

}  // namespace
}  // namespace books::testing
