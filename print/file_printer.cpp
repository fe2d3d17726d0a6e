#include "print/file_printer.h"

#include "print/print_target.h"

namespace books {

FilePrinter::FilePrinter(FileSystem& disk, const std::string& path,
                         const PrinterTexts& texts)
    : disk_(disk), path_(path), pages_(texts.new_page) {
  CheckPrintFile(disk, path);
  held_.reserve(kHeldAtMost);
}

FilePrinter::~FilePrinter() {
  try {
    WriteHeld();
  } catch (const PrinterFault&) {
  }
  disk_.CloseRecordFile(file_);
}

void FilePrinter::Send(const std::string& text) {
  held_ += text;
  if (held_.size() >= kHeldAtMost) WriteHeld();
}

void FilePrinter::SendLine(const std::string& line) {
  held_ += line;
  held_ += '\n';
  if (held_.size() >= kHeldAtMost) WriteHeld();
}

std::optional<PrintRunSummary> FilePrinter::EndRun() {
  Flush();
  if (!pages_.Printed()) return std::nullopt;
  PrintRunSummary run{PrintFileName(path_), pages_.Pages()};
  pages_.Reset();
  return run;
}

// Pages are counted in what is written, a piece at a time, rather than
// text by text (a month end sends some 85 000 texts).
void FilePrinter::WriteHeld() {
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
void FilePrinter::Open() {
  try {
    file_ = disk_.OpenForAppending(path_);
  } catch (const FileFault& fault) {
    throw PrinterFault{"cannot open printer file " + path_ + ": " +
                       fault.message};
  }
}

}  // namespace books
