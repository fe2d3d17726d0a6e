// The session in a real terminal (tmux), as an operator meets it: a
// terminal of 80 x 24 shows the help line's message over row 24 until the
// next key, and a terminal that cannot place the cursor is refused before
// the screen is touched.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "setup/company_layout.h"
#include "setup/new_company.h"
#include "tests/kit/file_bytes.h"
#include "tests/kit/shell.h"
#include "tests/kit/temp_dir.h"

namespace books::testing {
namespace {

constexpr CalendarDate kDay{2025, 6, 15};

// A tmux server of the test's own, with one window of the given size.
class TerminalWindow {
 public:
  TerminalWindow(const TempDir& dir, int rows, const std::string& command)
      : dir_(dir),
        socket_(dir.File("tmux-" + std::to_string(++windows_) + ".sock")) {
    Tmux("new-session -d -x 80 -y " + std::to_string(rows) + " " +
         ShellQuoted(command));
  }
  ~TerminalWindow() { Tmux("kill-server"); }
  void Keys(const std::string& keys) { Tmux("send-keys " + keys); }
  std::vector<std::string> Rows() {
    std::istringstream text(Tmux("capture-pane -p").out);
    std::vector<std::string> rows;
    for (std::string row; std::getline(text, row);) rows.push_back(row);
    return rows;
  }
  // Row `row` (from 1) once it holds `text`, or as it is after a few
  // seconds of waiting for it.
  std::string AwaitRow(int row, const std::string& text) {
    std::string shown;
    for (int tries = 0; tries < 100; ++tries) {
      const std::vector<std::string> rows = Rows();
      shown = row <= static_cast<int>(rows.size()) ? rows[row - 1] : "";
      if (shown.find(text) != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return shown;
  }

 private:
  ShellOutcome Tmux(const std::string& arguments) {
    return RunShell(dir_, "tmux -S " + ShellQuoted(socket_) + " " + arguments);
  }
  inline static int windows_ = 0;
  const TempDir& dir_;
  std::string socket_;
};

class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("tmux")) GTEST_SKIP() << "tmux is not installed";
    CompanyOptions options;
    options.company_name = "DEMO LTD";
    options.demo = true;
    ASSERT_EQ(CreateCompany(dir.File("co"), options, kDay).status, 0);
  }
  std::string Acct(const std::string& term, const std::string& arguments) {
    const char* binary = std::getenv("ACCT_BINARY");
    EXPECT_NE(binary, nullptr) << "ACCT_BINARY is not set";
    return "cd " + ShellQuoted(dir.Path()) + " && TERM=" + term + " " +
           (binary ? binary : "acct") + " " + arguments + " 2>" +
           ShellQuoted(dir.File("err")) + "; echo $? >" +
           ShellQuoted(dir.File("status")) + "; sleep 30";
  }
  TempDir dir;
};

TEST_F(TerminalTest, On24RowsARefusalIsSaidOverRow24UntilTheNextKey) {
  TerminalWindow window(
      dir, 24, Acct("xterm-256color", "start co/company.session LGPOST"));
  ASSERT_NE(window.AwaitRow(7, "Continue posting run ? (Y/N)").find("(Y/N)"),
            std::string::npos);
  window.Keys("Y");
  const std::string totals = "DEBITS =      0.00";
  ASSERT_NE(window.AwaitRow(24, totals).find(totals), std::string::npos);
  // A date of no day is refused: the reason stands where the totals were.
  window.Keys("9 9 9 9 9 9 Enter");
  EXPECT_NE(window.AwaitRow(24, "Date: ").find("Date: six digits DDMMYY"),
            std::string::npos);
  // The next key puts row 24 back.
  window.Keys("0");
  EXPECT_NE(window.AwaitRow(24, totals).find(totals), std::string::npos);
  // The same refusal again is said again.
  window.Keys("BSpace 9 9 9 9 9 9 Enter");
  EXPECT_NE(window.AwaitRow(24, "Date: ").find("Date: six digits DDMMYY"),
            std::string::npos);
}

TEST_F(TerminalTest, ATerminalThatCannotPlaceTheCursorIsRefused) {
  const struct {
    std::string term;
    std::string said;
  } cases[] = {
      {"dumb",
       "acct: The terminal cannot place the cursor (TERM=dumb), which the "
       "screen needs; set TERM to the terminal's type (such as "
       "xterm-256color), or give --keys FILE for a run without one.\n"},
      {"no-such-terminal",
       "acct: The terminal cannot be used for the screen (is TERM set?).\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    WriteBytes(dir.File("status"), "");
    TerminalWindow window(dir, 25, Acct(c.term, "start co/company.session"));
    for (int tries = 0; tries < 100 && ReadBytes(dir.File("status")).empty();
         ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ReadBytes(dir.File("status")), "2\n");
    EXPECT_EQ(ReadBytes(dir.File("err")), c.said);
  }
}

}  // namespace
}  // namespace books::testing
