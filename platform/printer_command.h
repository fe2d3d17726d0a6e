// A printer command (lp, lpr, a script): each print run is one job, piped
// to a new process of the command. What the command writes on its standard
// output and error is collected, never shown, and written to the log one
// line at a time ("printer says: request id is office-7").
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/printer.h"

namespace books {

class PrinterCommand : public Printer {
 public:
  // `command_line` is split at blanks into the program and its arguments;
  // nothing is started until the first text is sent.
  PrinterCommand(const std::string& command_line,
                 const PrinterOptions& options);
  ~PrinterCommand() override;
  PrinterCommand(const PrinterCommand&) = delete;
  PrinterCommand& operator=(const PrinterCommand&) = delete;

  void Send(const std::string& text) override;
  // Hands the job over: the command's input is closed and the command is
  // waited for (a bounded time, then stopped). A status other than 0, a
  // signal or a command that had to be stopped is a PrinterFault that
  // quotes what the command said.
  std::optional<PrintRunSummary> EndRun() override;

 private:
  struct Outcome {
    bool finished = false;  // false: stopped after the wait ran out
    int status = 0;         // as from waitpid
  };
  void Start();
  void Collect(int timeout_ms);
  Outcome Finish();
  void LogWhatItSaid();
  std::string Describe(const Outcome& outcome) const;

  std::vector<std::string> arguments_;
  PrinterOptions options_;
  PageCounter pages_;
  pid_t pid_ = -1;
  int input_ = -1;   // the command's standard input
  int output_ = -1;  // its standard output and error, together
  std::string said_;
};

}  // namespace books
