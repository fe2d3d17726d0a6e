// A printer command (lp, lpr, a script): each print run is one job, piped
// to a new process of the command. What the command writes on its standard
// output and error is collected (its last lines only), never shown, and
// written to the log one line at a time ("printer says: request id is
// office-7"). A command that will not end when its run is over is stopped,
// however much it goes on writing.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "print/printer.h"

namespace books {

// What a command says, as lines, holding only the last kMostLines of at
// most kLongestLine characters each whatever the command writes: a command
// that floods its output costs a bounded amount of memory. Control
// characters (escape codes among them) are kept as '?', so that nothing
// of it reaches a terminal raw; carriage returns and blank lines are left
// out.
class CommandSaid {
 public:
  static constexpr std::size_t kMostLines = 64;
  static constexpr std::size_t kLongestLine = 200;

  // Adds bytes as read from the command, in any pieces.
  void Add(const char* bytes, std::size_t size);
  // The lines kept, oldest first; an unfinished last line included.
  std::vector<std::string> Lines() const;
  // Whether lines were dropped from the front to keep the tail.
  bool Dropped() const { return dropped_; }
  void Clear();

 private:
  void EndLine();

  std::deque<std::string> lines_;
  std::string line_;  // the line being read, cut at kLongestLine
  bool cut_ = false;  // the line being read went on beyond it
  bool dropped_ = false;
};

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
  CommandSaid said_;
};

}  // namespace books
