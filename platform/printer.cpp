#include "platform/printer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/pdf_printer.h"
#include "platform/print_target.h"
#include "platform/printer_command.h"

namespace books {

std::vector<std::string> MemoryPrinter::Lines() const {
  std::vector<std::string> lines;
  std::string current;
  for (char c : output_) {
    if (c == '\n') {
      lines.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) lines.push_back(current);
  return lines;
}

void PageCounter::Add(const std::string& text) {
  if (text.empty()) return;
  printed_ = true;
  if (new_page_.empty()) {
    text_before_new_page_ = true;
    return;
  }
  // A text is scanned where it is; only one that follows a text ending in
  // part of a new-page text is joined to that part first.
  std::string joined;
  std::string_view all = text;
  if (!tail_.empty()) {
    joined = tail_ + text;
    all = joined;
  }
  std::size_t from = 0;
  for (std::size_t at; (at = all.find(new_page_, from)) != std::string::npos;) {
    if (new_pages_ == 0 && at > 0) text_before_new_page_ = true;
    ++new_pages_;
    from = at + new_page_.size();
  }
  // What may still be the start of a new-page text waits for the next text.
  const std::size_t keep = std::min(new_page_.size() - 1, all.size() - from);
  if (new_pages_ == 0 && all.size() - keep > from) text_before_new_page_ = true;
  tail_.assign(all.substr(all.size() - keep));
}

int PageCounter::Pages() const {
  if (!printed_) return 0;
  const int pages = new_pages_ + (text_before_new_page_ ? 1 : 0);
  return pages > 0 ? pages : 1;
}

void PageCounter::Reset() {
  tail_.clear();
  printed_ = false;
  text_before_new_page_ = false;
  new_pages_ = 0;
}

namespace {

class FilePrinter : public Printer {
  static constexpr std::size_t kHeldAtMost = 1 << 16;

 public:
  FilePrinter(FileSystem& disk, const std::string& path,
              const PrinterTexts& texts)
      : disk_(disk), path_(path), pages_(texts.new_page) {
    CheckPrintFile(disk, path);
    held_.reserve(kHeldAtMost);
  }
  ~FilePrinter() override {
    try {
      WriteHeld();
    } catch (const PrinterFault&) {
    }
    disk_.CloseRecordFile(file_);
  }
  // Texts are held until Flush, which the programs call wherever what they
  // have printed must be on paper: before the data files change, before
  // waiting for the operator, and at the end of a sheet or a posted line.
  // One write per report part instead of one per text.
  // Pages are counted in what is written, a piece at a time, rather than
  // text by text (a month end sends some 85 000 texts).
  void Send(const std::string& text) override {
    held_ += text;
    if (held_.size() >= kHeldAtMost) WriteHeld();
  }
  void SendLine(const std::string& line) override {
    held_ += line;
    held_ += '\n';
    if (held_.size() >= kHeldAtMost) WriteHeld();
  }
  void Flush() override { WriteHeld(); }
  bool HoldsText() const override { return !held_.empty(); }
  std::optional<PrintRunSummary> EndRun() override {
    Flush();
    if (!pages_.Printed()) return std::nullopt;
    PrintRunSummary run{PrintFileName(path_), pages_.Pages()};
    pages_.Reset();
    return run;
  }

 private:
  void WriteHeld() {
    if (held_.empty()) return;
    if (file_.descriptor < 0) Open();
    pages_.Add(held_);
    try {
      disk_.AppendTo(file_, held_);
    } catch (const FileFault&) {
      held_.clear();
      throw PrinterFault{"cannot write printer file " + path_};
    }
    held_.clear();
  }
  // The file is made only when something is printed: a session that prints
  // nothing leaves no empty printer file behind.
  void Open() {
    try {
      file_ = disk_.OpenForAppending(path_);
    } catch (const FileFault& fault) {
      throw PrinterFault{"cannot open printer file " + path_ + ": " +
                         fault.message};
    }
  }

  FileSystem& disk_;
  std::string path_;
  PageCounter pages_;
  std::string held_;
  RecordFile file_;
};

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() &&
         text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::unique_ptr<Printer> OpenPrinter(const std::string& setting,
                                     FileSystem& disk,
                                     const PrinterOptions& options) {
  if (setting.empty()) throw PrinterFault{"no printer is set"};
  if (setting[0] == '|')
    return std::make_unique<PrinterCommand>(setting.substr(1), options);
  if (EndsWith(setting, ".pdf") || EndsWith(setting, ".PDF"))
    return std::make_unique<PdfPrinter>(disk, setting, options.texts);
  return std::make_unique<FilePrinter>(disk, setting, options.texts);
}

}  // namespace books
