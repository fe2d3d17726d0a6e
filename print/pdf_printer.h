// A printer that draws into a PDF file. Every print run adds its pages to
// the file, which is rewritten whole (a new file renamed over the old one)
// at the end of the run, so it is always a complete PDF holding every page
// printed so far. The pages are kept as text in a page record beside it
// (FILE.pdf.pages): the lines are added to the record as they are printed
// and made durable at the end of a run, so the pages of a run cut short by
// an interrupted session reach the PDF at the end of the next run.
#pragma once

#include <string>

#include "print/pdf_pages.h"
#include "print/printer.h"
#include "storage/file_system.h"

namespace books {

class PdfPrinter : public Printer {
 public:
  // Checks, without creating anything, that `path` can be printed to: a
  // PDF of its own (with its page record) or no file yet.
  // Every file it reads or writes goes through `disk`.
  PdfPrinter(FileSystem& disk, const std::string& path,
             const PrinterTexts& texts);
  ~PdfPrinter() override;
  PdfPrinter(const PdfPrinter&) = delete;
  PdfPrinter& operator=(const PdfPrinter&) = delete;

  void Send(const std::string& text) override;
  // Adds the lines printed since the last flush to the page record.
  void Flush() override;
  bool HoldsText() const override { return pages_.HasUnsaved(); }
  std::optional<PrintRunSummary> EndRun() override;

  // The page record kept beside the PDF at `path`.
  static std::string PageRecordPath(const std::string& path);

 private:
  std::string ReadPageRecord();
  void Load();
  void SaveRecords(bool durable);
  void WritePdf();

  FileSystem& disk_;
  std::string path_;
  std::string record_path_;
  PageBuilder pages_;
  bool loaded_ = false;
  bool record_started_ = false;
};

}  // namespace books
