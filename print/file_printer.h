// The plain printer file: every print run appended to one text file
// through the door.
#pragma once

#include <string>

#include "print/printer.h"
#include "storage/file_system.h"

namespace books {

// Texts are held until Flush, which the programs call wherever what they
// have printed must be on paper: before the data files change, before
// waiting for the operator, and at the end of a sheet or a posted line.
// One write per report part instead of one per text. Throws PrinterFault
// at construction when nothing could ever be printed to `path`.
class FilePrinter : public Printer {
 public:
  FilePrinter(FileSystem& disk, const std::string& path,
              const PrinterTexts& texts);
  ~FilePrinter() override;
  FilePrinter(const FilePrinter&) = delete;
  FilePrinter& operator=(const FilePrinter&) = delete;

  void Send(const std::string& text) override;
  void SendLine(const std::string& line) override;
  void Flush() override { WriteHeld(); }
  bool HoldsText() const override { return !held_.empty(); }
  std::optional<PrintRunSummary> EndRun() override;

 private:
  static constexpr std::size_t kHeldAtMost = 1 << 16;

  void WriteHeld();
  void Open();

  FileSystem& disk_;
  std::string path_;
  PageCounter pages_;
  std::string held_;
  RecordFile file_;
};

}  // namespace books
