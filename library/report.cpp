/*
 * Prints reports line by line through whichever printer the context's print policy selects.
 * StartReport must set up the state first; PrintReportLine then begins pages as they are needed,
 * and EndPrintRun closes the run. DeliveryInPieces puts a policy in force that the other functions
 * meet through PrinterNow.
 */
#include "library/report.h"

#include "library/help_line.h"
#include "library/screen_ops.h"

namespace books {

void StartReport(ReportState& report, std::vector<std::string> headings,
                 const std::string& page_numbering, int page_length) {
  // The count is taken from report.headings because the parameter has been moved from.
  report.headings = std::move(headings);
  report.heading_count = static_cast<int>(report.headings.size());
  report.page_numbering = page_numbering;
  report.page_length = page_length;
  report.page_number = 0;
  report.lines_left = 0;
}

Printer* PrinterNow(Context& context) {
  return context.print.Target(context.platform.printer);
}

void PrintText(Context& context, const std::string& text) {
  PrinterNow(context)->Send(text);
}

void PrintLine(Context& context, const std::string& line) {
  PrinterNow(context)->SendLine(line);
}

void PrintNewPage(Context& context) {
  PrintText(context, context.session.printer_new_page);
}

void DeliverPrinted(Context& context) {
  Printer* printer = PrinterNow(context);
  if (printer != nullptr && printer->HoldsText()) printer->Flush();
}

namespace {

// Large enough that a month end at capacity (3 MB of sheets) is handed on
// in a few dozen pieces; the file printer itself writes every 64 KB.
constexpr std::size_t kDeliveryPiece = 1 << 18;

}  // namespace

DeliveryInPieces::DeliveryInPieces(Context& context) : context_(context) {
  if (context_.platform.printer == nullptr) return;
  place_ = context_.print.Begin(PrintPolicy::kInPieces,
                                context_.platform.printer, kDeliveryPiece);
}

// After Deliver place_ is 0, so the policy is not ended twice.
DeliveryInPieces::~DeliveryInPieces() {
  if (place_ != 0) context_.print.End(place_);
}

void DeliveryInPieces::Deliver() {
  if (place_ == 0) return;
  // The pieces go out while their layer still exists, as End removes it. If delivery throws,
  // place_ is still set and the destructor ends the policy.
  context_.print.DeliverPieces(place_);
  context_.print.End(place_);
  place_ = 0;
}

std::optional<PrintRunSummary> EndPrintRun(Context& context) {
  const std::optional<PrintRunSummary> summary = PrinterNow(context)->EndRun();
  if (summary) ShowPrintNews(context, summary->destination, summary->pages);
  return summary;
}

void PrintReportLine(Context& context, ReportState& report,
                     const std::string& line) {
  // A page is begun only when a line needs it, so a report that exactly fills its page adds no
  // empty one.
  if (report.lines_left <= 0) {
    // The 1 is the blank line under the headings: 60 lines with 3 headings leave 56 for the
    // report.
    report.lines_left = report.page_length - report.heading_count - 1;
    if (static_cast<int>(report.headings.size()) < report.heading_count)
      report.headings.resize(static_cast<std::size_t>(report.heading_count));
    if (report.page_numbering == "Y" && report.heading_count >= 2) {
      std::string& heading = report.headings[1];
      if (report.page_number <= 0) {
        // On the first page the heading is padded or cut to 80 characters, with PAGE at offsets 70
        // to 73. Later pages overwrite just the number from offset 74; it only grows, so no old
        // digit stays behind.
        heading.resize(80, ' ');
        heading.replace(70, 4, "PAGE");
      }
      ++report.page_number;
      const std::string number = " " + std::to_string(report.page_number);
      if (heading.size() < 74 + number.size())
        heading.resize(74 + number.size(), ' ');
      heading.replace(74, number.size(), number);
    }
    PrintNewPage(context);
    for (int i = 0; i < report.heading_count; ++i)
      PrintLine(context, report.headings[static_cast<std::size_t>(i)]);
    PrintLine(context, "");
  }
  --report.lines_left;
  PrintLine(context, line == std::string(80, ' ') ? std::string() : line);
}

PrintLineBuffer& PrintLineBuffer::Put(int column, std::string_view text) {
  // A column below 1 counts as 1. Column 5 with "abc" gives start 4 and end 7.
  const std::size_t start = static_cast<std::size_t>(std::max(column, 1) - 1);
  const std::size_t end = start + text.size();
  // Past the blanks held (or after Text() cut them): blanks up to the end.
  if (text_.size() < end) text_.resize(end, ' ');
  std::char_traits<char>::copy(text_.data() + start, text.data(), text.size());
  // Writing further left never shortens the line.
  length_ = std::max(length_, end);
  return *this;
}

std::string EnlargedTitle(Context& context, const std::string& title) {
  int column = CentreColumn(title, 80, context.values.print_width_factor);
  // Keeps column - 1 from going negative before it becomes an unsigned count.
  if (column < 1) column = 1;
  return std::string(static_cast<std::size_t>(column - 1), ' ') +
         context.session.printer_wide_on + title +
         context.session.printer_wide_off;
}

}  // namespace books
