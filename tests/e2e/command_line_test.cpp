// Runs the acct program itself, as a script or a user would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/kit/harness.h"

namespace books::testing {
namespace {

// Drives the built program through a shell and judges it only by what a caller can see: its exit
// status, its error stream and the files it was told to write. A test first puts a session file
// and a keys file in the fixture's directory, then runs one command line, then reads the results
// back. Key input is a file prepared in full beforehand, so a test has to supply enough keys to
// leave the program, unless running out is its subject.
struct Outcome {
  int status = -1;
  std::string error;
};

// A file that cannot be opened gives an empty string, just as an empty file does, so a comparison
// with non-empty text also catches output that was never written.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Spit(const std::string& path, const std::string& text) {
  // The temporary stream is flushed and closed at the end of this statement, so a program started
  // next reads the whole text. Binary mode keeps each \r as written.
  std::ofstream(path, std::ios::binary) << text;
}

class CommandLineTest : public ::testing::Test {
 protected:
  // The arguments reach the shell unquoted, so a test can add a redirection of its own. Standard
  // input is /dev/null, which leaves a run without --keys no terminal to read.
  Outcome Acct(const std::string& arguments) {
    const char* binary = std::getenv("ACCT_BINARY");
    if (binary == nullptr) ADD_FAILURE() << "ACCT_BINARY is not set";
    const std::string command = std::string(binary ? binary : "acct") + " " +
                                arguments + " 2>" + dir.File("stderr") +
                                " </dev/null";
    Outcome outcome;
    int raw = std::system(command.c_str());
    // The raw value is a wait status, not an exit code; -1 lies outside 0 to 255 and so matches no
    // expected status.
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.error = Slurp(dir.File("stderr"));
    return outcome;
  }
  // The file name is fixed, so a second call in one test replaces the first session.
  std::string Session(const std::string& text) {
    Spit(dir.File("company.session"), text);
    return dir.File("company.session");
  }
  TempDir dir;
};

TEST_F(CommandLineTest, HeadlessFlagsWriteScreenLogAndStatus) {
  const std::string session =
      Session("company_name = FLAG TEST LTD\nsession_date = 15.03.87\n");
  // 2 opens LGMENU, the first E returns to TOPMENU and the second ends the session, which gives
  // the three transfers in the log.
  Spit(dir.File("keys"), "2\rE\rE\r");
  Outcome outcome =
      Acct("start " + session + " --keys " + dir.File("keys") + " --screen " +
           dir.File("screen") + " --log " + dir.File("log"));
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  EXPECT_EQ(Slurp(dir.File("log")),
            "transfer TOPMENU\ntransfer LGMENU\ntransfer TOPMENU\nend\n");
  std::istringstream screen(Slurp(dir.File("screen")));
  std::vector<std::string> lines;
  for (std::string line; std::getline(screen, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 50u);
  // Offsets count bytes: three box characters of three bytes each make the 9.
  EXPECT_EQ(lines[0].substr(29, 9), "╔══");  // UTF-8 box characters
  EXPECT_EQ(lines[1].substr(0, 13), "FLAG TEST LTD");
  EXPECT_EQ(lines[25], std::string(80, 'N'));
  EXPECT_EQ(lines[29].substr(34, 9), "TTTTTTTTT");
}

TEST_F(CommandLineTest, KeysRunningOutEndsWithStatus3) {
  const std::string session = Session("session_date = 15.03.87\n");
  Spit(dir.File("keys"), "2\r");
  Outcome outcome = Acct("start " + session + " --keys " + dir.File("keys") +
                         " --log " + dir.File("log"));
  EXPECT_EQ(outcome.status, 3);
  EXPECT_EQ(Slurp(dir.File("log")),
            "transfer TOPMENU\ntransfer LGMENU\nkeys exhausted\nend\n");
}

TEST_F(CommandLineTest, StartAtANamedProgram) {
  const std::string session = Session("session_date = 15.03.87\n");
  Spit(dir.File("keys"), "E\rE\r");
  Outcome outcome = Acct("start " + session + " LGMENU --keys " +
                         dir.File("keys") + " --log " + dir.File("log"));
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  EXPECT_EQ(Slurp(dir.File("log")).substr(0, 16), "transfer LGMENU\n");
}

TEST_F(CommandLineTest, RefusedStartEndsWithStatus4AndNothingShown) {
  const std::string session = Session("start_status = NOT YET\n");
  Spit(dir.File("keys"), "");
  Outcome outcome = Acct("start " + session + " --keys " + dir.File("keys") +
                         " --screen " + dir.File("screen"));
  EXPECT_EQ(outcome.status, 4);
  // A screen file that was never written would fail here too, as 80 spaces are required.
  EXPECT_EQ(Slurp(dir.File("screen")).substr(0, 80), std::string(80, ' '));
}

TEST_F(CommandLineTest, BadInvocationsAreClearErrors) {
  const std::string good = Session("session_date = 15.03.87\n");
  // Written directly because Session would overwrite the good file. The fault is on the second
  // line, hence ":2:" in the expected error.
  Spit(dir.File("bad.session"), "company_name = X\nnonsense here\n");
  struct Case {
    std::string arguments;
    std::string error;
  } cases[] = {
      {"start " + dir.File("bad.session"),
       dir.File("bad.session") + ":2: expected 'name = value'"},
      {"start " + dir.File("missing.session"),
       dir.File("missing.session") + ": cannot read the session file"},
      {"start", "the session file is missing"},
      {"start " + good + " NOPROGRAM --keys /dev/null",
       "no program named NOPROGRAM"},
      {"start " + good + " --keys", "--keys needs a file"},
      {"start " + good + " --colour", "unknown option --colour"},
      {"frobnicate", "unknown command frobnicate"},
      {"start " + good, "the session needs a terminal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    Outcome outcome = Acct(c.arguments);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.error.find(c.error), std::string::npos) << outcome.error;
  }
}

TEST_F(CommandLineTest, HelpListsTheSubCommands) {
  Outcome outcome = Acct("--help >" + dir.File("out"));
  EXPECT_EQ(outcome.status, 0);
  const std::string help = Slurp(dir.File("out"));
  EXPECT_NE(help.find("usage: acct start SESSIONFILE"), std::string::npos);
  EXPECT_NE(help.find("usage: acct demo"), std::string::npos);
}

TEST_F(CommandLineTest, UnopenablePrinterFileIsAClearErrorBeforeAnyScreen) {
  const std::string session =
      Session("session_date = 15.03.87\nprinter = out/printer.txt\n");
  // E would leave TOPMENU normally, so a session that did start would not end with status 2.
  Spit(dir.File("keys"), "E\r");
  Outcome missing_folder =
      Acct("start " + session + " --keys " + dir.File("keys"));
  EXPECT_EQ(missing_folder.status, 2);
  EXPECT_NE(missing_folder.error.find("cannot open printer file"),
            std::string::npos);
}

}  // namespace
}  // namespace books::testing
