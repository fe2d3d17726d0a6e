// Printed reports: the printer's lines and pages. PrintReportLine counts
// the lines left on the page and starts a new page, with the page heading
// lines and the page number, when the page is full.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/context.h"
#include "print/printer.h"

namespace books {

struct ReportState {
  int page_length = 60;
  int heading_count = 0;
  std::vector<std::string> headings;  // headings[0] is heading line 1
  std::string page_numbering = "Y";
  int page_number = 0;
  int lines_left = 0;
};

// Fills in the headings and resets the page count, so that the next line
// starts page 1.
void StartReport(ReportState& report, std::vector<std::string> headings,
                 const std::string& page_numbering = "Y", int page_length = 60);

void PrintReportLine(Context& context, ReportState& report,
                     const std::string& line);

// The printer that text printed now goes to, by the print policy in force
// (library/print_policy.h); null when the session has none.
Printer* PrinterNow(Context& context);
// Sends text to the printer as it is.
void PrintText(Context& context, const std::string& text);
// Sends a line followed by the printer's line break.
void PrintLine(Context& context, const std::string& line);
// Sends the session's new-page text.
void PrintNewPage(Context& context);
// Hands everything printed so far on to the printer. Called before the data
// files change and before the program waits for the operator, so that what
// a program has printed is never lost behind what it has done.
void DeliverPrinted(Context& context);
// For an update whose printing must be on paper only once its changes
// reach the files, at its commit (the month end's ledger sheets: its
// accounts are rolled over in the files only then): from construction on,
// the deliveries asked for on the way (DeliverPrinted, the end of a sheet)
// hand on only large pieces. Deliver hands on the rest and gives the
// policy back; it is called before the commit, so that a printer that
// fails abandons the update. Destroyed without it (a fault on the way), the
// policy ends with the rest still held by the printer, delivered at its
// next delivery. The print policy in pieces of library/print_policy.h.
class DeliveryInPieces {
 public:
  explicit DeliveryInPieces(Context& context);
  ~DeliveryInPieces();
  DeliveryInPieces(const DeliveryInPieces&) = delete;
  DeliveryInPieces& operator=(const DeliveryInPieces&) = delete;

  void Deliver();

 private:
  Context& context_;
  int place_ = 0;  // of the policy on the context; 0 without a printer
};
// Ends the print run once a report is complete: it goes to the printer as
// one job (one rewrite of a PDF file). Returns where it went and how many
// pages it had, or nothing when nothing was printed since the last end. A
// run also ends at every transfer of control.
std::optional<PrintRunSummary> EndPrintRun(Context& context);

// A line of `width` blanks into which texts are written at columns.
class PrintLineBuffer {
 public:
  // Room for a printed line is taken at once, and filled with blanks: a
  // text is copied into place without the line growing text by text. The
  // line's length is where its last text ends (at least `width`); the
  // blanks beyond are cut off when the text is asked for.
  explicit PrintLineBuffer(int width = 80)
      : text_(std::max(static_cast<std::size_t>(std::max(width, 0)), kRoom),
              ' '),
        length_(static_cast<std::size_t>(std::max(width, 0))) {}
  // Writes `text` from `column` (from 1), growing the line if needed.
  PrintLineBuffer& Put(int column, std::string_view text);
  const std::string& Text() const {
    if (text_.size() != length_) text_.resize(length_);
    return text_;
  }

 private:
  static constexpr std::size_t kRoom = 96;
  mutable std::string text_;  // blanks after length_ until Text() cuts them
  std::size_t length_;
};

// The heading of an enlarged title: blanks up to the centring column (by the
// print width factor), then printer_wide_on, the title, printer_wide_off.
// A title too long to centre starts at column 1.
std::string EnlargedTitle(Context& context, const std::string& title);

}  // namespace books
