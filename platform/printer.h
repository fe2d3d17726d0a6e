// The printer device: takes text and control texts, never wraps lines.
// Output goes to memory (tests), is appended to a file, or is piped to a
// command started without a shell.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace books {

// Thrown when printer output cannot be delivered (the file cannot be
// written, the command cannot be started or has gone away).
struct PrinterFault {
  std::string message;
};

class Printer {
 public:
  virtual ~Printer() = default;
  // Sends text exactly as given (control texts included).
  virtual void Send(const std::string& text) = 0;
  // Sends the printer's line break.
  void LineBreak() { Send("\n"); }
  // Delivers what has been sent so far. A printer may hold sent texts until
  // then.
  virtual void Flush() {}
  // Whether texts sent are waiting for Flush.
  virtual bool HoldsText() const { return false; }
};

// Keeps everything printed in memory.
class MemoryPrinter : public Printer {
 public:
  void Send(const std::string& text) override { output_ += text; }
  const std::string& Output() const { return output_; }
  // The output split at line breaks (the text after the last break, if
  // any, is the last element).
  std::vector<std::string> Lines() const;

 private:
  std::string output_;
};

// Opens the printer named by a printer setting: "PATH" appends to a file,
// "|COMMAND ARGS" pipes to COMMAND started directly (no shell; ARGS split at
// blanks). Throws PrinterFault when the setting is empty or the file cannot
// be opened. A command is started only when the first text is sent.
std::unique_ptr<Printer> OpenPrinter(const std::string& setting);

}  // namespace books
