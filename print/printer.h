// The printer device: takes text and control texts, never wraps lines.
// Output goes to memory (tests), is appended to a text file, is drawn into a
// PDF file, or is piped to a command started without a shell.
//
// What a program prints between two ends of a print run is one print run:
// one job for a printer command, one rewrite of a PDF file. A run ends when
// a program has finished a report (EndRun) and at every transfer of control
// and at the end of the session.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "storage/event_log.h"
#include "storage/file_system.h"

namespace books {

// Thrown when printer output cannot be delivered (the file cannot be
// written, the command cannot be started, has gone away, failed or was
// killed).
struct PrinterFault {
  std::string message;
};

// The session's printer control texts. An empty text is never looked for.
struct PrinterTexts {
  std::string new_page = "\f";
  std::string wide_on;
  std::string wide_off;
};

// What one print run produced, for the operator's "printed to" hint.
struct PrintRunSummary {
  std::string destination;  // file name or command name
  int pages = 0;
};

// Counts the pages of a print run by its new-page texts: text printed
// before the first new-page text of a run is on a page of its own.
class PageCounter {
 public:
  explicit PageCounter(std::string new_page) : new_page_(std::move(new_page)) {}
  void Add(const std::string& text);
  bool Printed() const { return printed_; }
  int Pages() const;
  void Reset();

 private:
  std::string new_page_;
  std::string tail_;  // end of the last text, where a new-page text may start
  bool printed_ = false;
  bool text_before_new_page_ = false;
  int new_pages_ = 0;
};

class Printer {
 public:
  virtual ~Printer() = default;
  // Sends text exactly as given (control texts included).
  virtual void Send(const std::string& text) = 0;
  // Sends the printer's line break.
  void LineBreak() { Send("\n"); }
  // Sends a line and the line break after it.
  virtual void SendLine(const std::string& line) {
    Send(line);
    LineBreak();
  }
  // Delivers what has been sent so far. A printer may hold sent texts until
  // then.
  virtual void Flush() {}
  // Whether texts sent are waiting for Flush.
  virtual bool HoldsText() const { return false; }
  // Ends the print run: everything sent is delivered as one whole (a job
  // handed to the command, the PDF file rewritten). Returns what the run
  // printed, or nothing when nothing was sent since the last end (or the
  // printer does not count).
  virtual std::optional<PrintRunSummary> EndRun() {
    Flush();
    return std::nullopt;
  }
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

// Stands in front of a printer for work whose printing must reach it only
// by one later point, not at each delivery the work asks for: texts go on
// at once, but a delivery (Flush) is passed on only once `piece` bytes have
// been sent since the last one, so the printer delivers in large pieces
// (a file printer writes what it holds whenever it holds 64 KB, so nothing
// piles up in memory). DeliverAll passes on what was sent since.
class PrintInPieces : public Printer {
 public:
  PrintInPieces(Printer& printer, std::size_t piece)
      : printer_(printer), piece_(piece) {}
  void Send(const std::string& text) override {
    printer_.Send(text);
    undelivered_ += text.size();
  }
  void SendLine(const std::string& line) override {
    printer_.SendLine(line);
    undelivered_ += line.size() + 1;
  }
  void Flush() override {
    if (undelivered_ >= piece_) DeliverAll();
  }
  bool HoldsText() const override { return printer_.HoldsText(); }
  std::optional<PrintRunSummary> EndRun() override {
    undelivered_ = 0;
    return printer_.EndRun();
  }
  void DeliverAll() {
    if (undelivered_ == 0) return;
    undelivered_ = 0;
    printer_.Flush();
  }

 private:
  Printer& printer_;
  std::size_t piece_;
  std::size_t undelivered_ = 0;
};

struct PrinterOptions {
  PrinterTexts texts;
  // Receives what a printer command says ("printer says: ...").
  EventLog* log = nullptr;
  // How long the end of a run waits for a printer command to finish.
  std::chrono::milliseconds command_wait{10000};
};

}  // namespace books
