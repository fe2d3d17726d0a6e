// A printer command that floods its output (endless lines, one endless
// line, escape codes, output that goes on after the job is read) costs a
// bounded amount of memory, is stopped when its wait is over, and leaves
// only a bounded tail of what it said, control characters made harmless.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "print/printer_command.h"
#include "tests/kit/file_bytes.h"
#include "tests/kit/temp_dir.h"

namespace books::testing {
namespace {

TEST(CommandSaidTest, KeepsABoundedTailOfHarmlessLines) {
  const std::string long_line(5000, 'x');
  std::string many;
  for (int i = 1; i <= 100; ++i) many += "line " + std::to_string(i) + "\n";
  const struct {
    std::string name;
    std::string said;
    std::vector<std::string> lines;
  } cases[] = {
      {"plain",
       "request id is office-7\r\n\nlp: warning\n",
       {"request id is office-7", "lp: warning"}},
      {"unfinished last line", "one\ntwo", {"one", "two"}},
      {"escape codes",
       "\x1b[2J\x1b]0;owned\x07 done\n",
       {"?[2J?]0;owned? done"}},
      {"tabs and blanks only", "\t \t\n  \nword\tword\n", {"word word"}},
      {"one long line",
       long_line + "\n",
       {std::string(CommandSaid::kLongestLine, 'x') + "..."}},
      {"an endless line", long_line, {std::string(200, 'x') + "..."}},
      {"many lines", many,
       [] {
         std::vector<std::string> last;
         for (int i = 37; i <= 100; ++i)
           last.push_back("line " + std::to_string(i));
         return last;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Whole, and in pieces of every size up to seven bytes.
    for (std::size_t piece : {c.said.size(), std::size_t{1}, std::size_t{7}}) {
      CommandSaid said;
      for (std::size_t at = 0; at < c.said.size(); at += piece)
        said.Add(c.said.data() + at, std::min(piece, c.said.size() - at));
      EXPECT_EQ(said.Lines(), c.lines) << "pieces of " << piece;
    }
  }
}

// What a flood left, as the child that ran it reports it.
struct FloodRun {
  int status = -1;  // the child's: 0 when the printer fault came
  std::string message;
  std::vector<std::string> log;
  std::chrono::milliseconds took{0};
};

constexpr std::chrono::milliseconds kWait{500};

// Runs one print run on `command` in a child process whose address space
// is limited, unless the build's sanitizers need theirs unbounded.
FloodRun Flood(const TempDir& dir, const std::string& command) {
  const std::string report = dir.File("report");
  const auto started = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
#if !defined(__SANITIZE_ADDRESS__)
    const rlimit limit{512L << 20, 512L << 20};
    setrlimit(RLIMIT_AS, &limit);
#endif
    EventLog log;
    PrinterOptions options;
    options.log = &log;
    options.command_wait = kWait;
    std::string message = "(no fault)";
    int status = 1;
    try {
      PrinterCommand printer(command, options);
      printer.Send(std::string(20000, 'r') + "\n");
      printer.EndRun();
    } catch (const PrinterFault& fault) {
      message = fault.message;
      status = 0;
    }
    std::ofstream out(report);
    out << message << "\n";
    for (const std::string& event : log.Events()) out << event << "\n";
    out.close();
    _exit(status);
  }
  FloodRun run;
  int raw = 0;
  waitpid(child, &raw, 0);
  run.took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - started);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  std::istringstream lines(ReadBytes(report));
  std::getline(lines, run.message);
  for (std::string line; std::getline(lines, line);) run.log.push_back(line);
  return run;
}

TEST(PrinterFloodTest, ACommandThatWritesWithoutEndIsStoppedInBoundedMemory) {
  TempDir dir;
  const std::string after_its_job = dir.File("after-its-job");
  std::ofstream(after_its_job) << "#!/bin/sh\ncat >/dev/null\nexec yes\n";
  chmod(after_its_job.c_str(), 0755);
  const std::string escapes = dir.File("escapes");
  std::ofstream(escapes)
      << "#!/bin/sh\nwhile :; do printf '\\033[2J\\033]0;x\\007\\n'; done\n";
  chmod(escapes.c_str(), 0755);
  const struct {
    std::string name;
    std::string command;
    std::string line;   // what each line kept says
    std::size_t lines;  // how many are kept
  } cases[] = {
      {"endless lines", "yes", "y", CommandSaid::kMostLines},
      {"one endless line", "cat /dev/zero",
       std::string(CommandSaid::kLongestLine, '?') + "...", 1},
      {"endless lines once the job is read", after_its_job, "y",
       CommandSaid::kMostLines},
      {"endless escape codes", escapes, "?[2J?]0;x?", CommandSaid::kMostLines},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FloodRun run = Flood(dir, c.command);
    ASSERT_EQ(run.status, 0) << run.message;
    EXPECT_NE(run.message.find(" and did not finish within 500 ms, so it "
                               "was stopped: "),
              std::string::npos)
        << run.message.substr(0, 300);
    EXPECT_LT(run.message.size(), 1000u);
    EXPECT_EQ(run.message.find('\x1b'), std::string::npos);
    // The wait and the stop, not the flood, set how long it took.
    EXPECT_LT(run.took, kWait + std::chrono::milliseconds(1500));
    ASSERT_EQ(run.log.size(), c.lines);
    for (const std::string& line : run.log)
      EXPECT_EQ(line, "printer says: " + c.line);
  }
}

}  // namespace
}  // namespace books::testing
