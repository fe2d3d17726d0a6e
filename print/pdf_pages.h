// The pages of a PDF printer file as text: what the printer was sent, cut
// into lines and pages, with the enlarged-print texts turned into marks.
// The same pages are kept in a page record beside the PDF, one record a
// line, so that later sessions can add pages to the file.
#pragma once

#include <string>
#include <vector>

#include "print/printer.h"

namespace books {

// Marks inside a line where enlarged print starts and ends.
inline constexpr char kWideOn = '\x0e';
inline constexpr char kWideOff = '\x0f';
// Lines on one PDF page; a printed page that runs longer goes on over the
// next PDF page.
inline constexpr int kLinesPerPdfPage = 66;

// Lines of code page 437 text with kWideOn/kWideOff marks.
using PrintedPage = std::vector<std::string>;

class PageBuilder {
 public:
  explicit PageBuilder(const PrinterTexts& texts);

  // Takes the pages of a page record; false when `record` is not one.
  // A record cut short by an interrupted write loses only its broken last
  // line, and ValidLength() says where the whole records end.
  bool Load(const std::string& record);
  std::size_t ValidLength() const { return valid_length_; }

  // Takes printer output: every line it ends goes onto a page.
  void Add(const std::string& text);
  // Ends the print run: a line begun is ended, and the next run starts on
  // a new page. Returns how many PDF pages the run began.
  int EndRun();

  bool RunPrinted() const { return run_printed_; }
  const std::vector<PrintedPage>& Pages() const { return pages_; }
  // Records for what was added since the last call, to be appended to the
  // page record (after kPageRecordHeading when the record is new).
  std::string TakeUnsaved();
  bool HasUnsaved() const { return !unsaved_.empty(); }

 private:
  void TakeLine(const std::string& raw, bool ended);
  void PutLine(const std::string& line);
  bool At(const std::string& raw, std::size_t i, const std::string& text) const;

  PrinterTexts texts_;
  std::vector<PrintedPage> pages_;
  std::string partial_;  // the line being sent
  std::string unsaved_;
  bool new_page_due_ = true;
  bool run_printed_ = false;
  int run_pages_ = 0;
  std::size_t valid_length_ = 0;
};

// The heading line of a page record.
extern const char kPageRecordHeading[];

}  // namespace books
