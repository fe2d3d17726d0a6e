/*
 * Runs real child processes through printers opened on "|command" destinations and checks what
 * reaches the command, the log and the caller. The fixture writes a shell script to a temporary
 * folder, and Open builds a command line from that script, the job file and a mode that picks how
 * the script ends. Tests send text, then call EndRun, which closes the job and either gives its
 * summary or throws PrinterFault. The job file is appended to across runs, so its contents show
 * how many commands ran and what each one read.
 */
#include "print/printer_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "platform/printer_factory.h"
#include "tests/kit/shell.h"
#include "tests/kit/temp_dir.h"

namespace books::testing {
namespace {

// A stand-in for lp: keeps each job in JOBS (ended by "--end of job--"),
// talks on both its streams as lp does, then ends as its MODE asks.
constexpr char kStandIn[] = R"sh(#!/bin/sh
jobs=$1 mode=$2
cat >> "$jobs"
echo "--end of job--" >> "$jobs"
echo "request id is office-7 (1 file(s))"
echo "lp: warning - paper low" >&2
case "$mode" in
  fail) echo "lp: The printer or class does not exist." >&2; exit 1 ;;
  kill) kill -9 $$ ;;
  hang) exec sleep 30 ;;
  fd*) [ -e "/proc/$$/fd/${mode#fd}" ] && { echo "inherited ${mode#fd}"; exit 3; } ;;
esac
exit 0
)sh";

class PrinterCommandTest : public ::testing::Test {
 protected:
  // The stream is a temporary, closed at the end of its statement, so the script is complete
  // before a test starts it.
  PrinterCommandTest() {
    std::ofstream(script_) << kStandIn;
    chmod(script_.c_str(), 0755);
  }
  std::unique_ptr<Printer> Open(const std::string& mode) {
    PrinterOptions options;
    options.log = &log;
    // The "hang" case expects this figure in its message, so the two must change together.
    options.command_wait = std::chrono::milliseconds(500);
    return OpenPrinter("|" + script_ + " " + Jobs() + " " + mode, disk,
                       options);
  }
  std::string Jobs() const { return dir.File("jobs"); }
  // Must stay declared before script_, whose initializer calls dir.File.
  TempDir dir;
  FileSystem disk;
  EventLog log;

 private:
  std::string script_ = dir.File("stand-in-lp");
};

TEST_F(PrinterCommandTest, EachRunIsOneJobAndWhatItSaysGoesToTheLog) {
  auto printer = Open("ok");
  EXPECT_FALSE(printer->EndRun());  // nothing printed: no job
  printer->Send("\fFIRST REPORT\n\fPAGE TWO\n");
  std::optional<PrintRunSummary> first = printer->EndRun();
  printer->Send("\fSECOND REPORT\n");
  std::optional<PrintRunSummary> second = printer->EndRun();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->pages, 2);
  EXPECT_EQ(second->pages, 1);
  EXPECT_EQ(Slurp(Jobs()),
            "\fFIRST REPORT\n\fPAGE TWO\n--end of job--\n"
            "\fSECOND REPORT\n--end of job--\n");
  const std::vector<std::string> said = {
      "printer says: request id is office-7 (1 file(s))",
      "printer says: lp: warning - paper low"};
  std::vector<std::string> expected = said;
  expected.insert(expected.end(), said.begin(), said.end());
  EXPECT_EQ(log.Events(), expected);
}

TEST_F(PrinterCommandTest, AFailedOrKilledOrStuckCommandIsAFault) {
  struct Case {
    std::string mode;
    std::string says;
  } cases[] = {
      {"fail",
       "failed, exit status 1: request id is office-7 (1 file(s)) / "
       "lp: warning - paper low / lp: The printer or class does not "
       "exist."},
      {"kill", "failed, killed by signal 9"},
      {"hang", "did not finish within 500 ms, so it was stopped"},
  };
  // The script stores its input before it acts on the mode, so the job file reads the same however
  // the command ends.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    auto printer = Open(c.mode);
    printer->Send("REPORT\n");
    const auto start = std::chrono::steady_clock::now();
    try {
      printer->EndRun();
      ADD_FAILURE() << "no fault";
    } catch (const PrinterFault& fault) {
      EXPECT_NE(fault.message.find(c.says), std::string::npos) << fault.message;
    }
    // Far below the script's 30 second sleep, so a printer that merely waited for the command
    // would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::seconds(3));
    EXPECT_EQ(Slurp(Jobs()), "REPORT\n--end of job--\n");
    // The script appends; left in place, this job would show up again in the next case's
    // comparison.
    std::remove(Jobs().c_str());
  }
}

TEST_F(PrinterCommandTest, TheCommandInheritsNoDescriptor) {
  // Opened the way a careless caller would: without close-on-exec.
  const int open_file = open(Jobs().c_str(), O_WRONLY | O_CREAT, 0644);
  // Descriptors 0 to 2 are the standard streams, which the command has anyway, so only a higher
  // number proves anything.
  ASSERT_GE(open_file, 3);
  // With descriptor 5 the mode is "fd5": the script looks for 5 among its own open descriptors and
  // exits 3 if it is there, which would make EndRun throw.
  auto printer = Open("fd" + std::to_string(open_file));
  printer->Send("REPORT\n");
  EXPECT_TRUE(printer->EndRun());
  close(open_file);
}

TEST_F(PrinterCommandTest, ACommandThatStopsReadingIsAFaultNotASignal) {
  PrinterOptions options;
  options.log = &log;
  auto printer = OpenPrinter("|true", disk, options);
  // Eight sends of 1 MiB are more than a pipe normally buffers, so a write must meet the closed
  // end. An unhandled SIGPIPE would kill the test program instead of raising the fault.
  const std::string page(1 << 20, 'x');
  EXPECT_THROW(
      {
        for (int i = 0; i < 8; ++i) printer->Send(page);
      },
      PrinterFault);
}

TEST_F(PrinterCommandTest, AMissingCommandIsReportedAtTheFirstText) {
  // Outside EXPECT_THROW on purpose: opening has to succeed, since the command is only started by
  // the first text. A blank command is refused at opening.
  auto missing = OpenPrinter("|/no/such/command", disk);
  EXPECT_THROW(missing->Send("x"), PrinterFault);
  EXPECT_THROW(OpenPrinter("|  ", disk), PrinterFault);
}

}  // namespace
}  // namespace books::testing
