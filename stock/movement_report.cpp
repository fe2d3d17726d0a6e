/*
 * Lays out a saved run as fixed-column text and sends it line by line to the report printer.
 * PrintMovementReport starts the report with its page headings, prints a line for each movement
 * while adding up the value in and out, then prints the totals and, if it was given postings, a
 * table of them. It only formats: the figures come from the run and the postings as they were
 * worked out before.
 */
#include "stock/movement_report.h"

#include "library/entry_checks.h"
#include "library/help_line.h"
#include "library/money_format.h"
#include "library/report.h"
#include "stock/printed_title.h"

namespace books {

namespace {

// Pads on the left so that a heading ends where its figures end: "Value" in a width of 10 gets
// five blanks before it. Longer text loses its right end, which keeps it out of the next column.
std::string RightAligned(const std::string& text, std::size_t width) {
  if (text.size() >= width) return text.substr(0, width);
  return std::string(width - text.size(), ' ') + text;
}

// The column numbers here are repeated in MovementLineText, so a column that moves must move in
// both.
std::vector<std::string> Headings(Context& context,
                                  const StockOptions& options) {
  PrintLineBuffer date_line;
  date_line.Put(1, context.session.session_date);
  PrintLineBuffer columns;
  columns.Put(1, "Item").Put(7, "Kind").Put(15, "Ref.").Put(22, "Date");
  columns.Put(31, RightAligned("Quantity", 10));
  columns.Put(43, RightAligned("Unit Cost", 10));
  columns.Put(54, RightAligned("Value", 10));
  columns.Put(66, RightAligned("Stock After", 11));
  return {FittedTitle(context, context.session.company_name),
          date_line.Text(),
          FittedTitle(context, MovementReportTitle(options)),
          std::string(80, '-'),
          columns.Text(),
          std::string(80, '-')};
}

std::string MovementLineText(Context& context, const StockOptions& options,
                             const SavedMovement& saved) {
  const Movement& m = saved.movement;
  PrintLineBuffer line;
  line.Put(1, saved.item_code);
  line.Put(7, MovementKindName(m.kind));
  line.Put(15, m.reference);
  line.Put(22, DateToText(m.date));
  line.Put(31, FormatMoneySigned(context, m.quantity));
  // Only the unit cost follows the four decimal option; the value beside it keeps the ordinary
  // money format.
  line.Put(43, options.four_decimal_pricing
                   ? FormatMoney4(context, m.unit_cost)
                   : FormatMoney(context, m.unit_cost));
  line.Put(54, FormatMoneySigned(context, m.value));
  line.Put(66, FormatMoneySigned(context, m.stock_after));
  return line.Text();
}

}  // namespace

std::string MovementReportTitle(const StockOptions& options) {
  return options.stock_wording ? "STOCK MOVEMENTS" : "PRODUCT MOVEMENTS";
}

void PrintMovementReport(Context& context, const MovementBooks& books,
                         const SavedRun& run,
                         const std::vector<StockPosting>& postings) {
  ReportState report;
  StartReport(report, Headings(context, books.options));
  NoteReport(context, MovementReportTitle(books.options));
  double in = 0, out = 0;
  // The sign of the value, not the kind, decides the total a movement joins, because a count can
  // raise or lower the stock. A value of 0 goes to the value in.
  for (const SavedMovement& saved : run.movements) {
    PrintReportLine(context, report,
                    MovementLineText(context, books.options, saved));
    (saved.movement.value >= 0 ? in : out) += saved.movement.value;
  }
  PrintReportLine(context, report, std::string(80, ' '));
  const std::string count = std::to_string(run.movements.size());
  PrintLineBuffer totals;
  totals.Put(
      1, "Run " + std::to_string(static_cast<long>(run.run)) + ": " + count +
             (run.movements.size() == 1 ? " movement" : " movements") +
             ", valued " + ValuationMethodName(books.settings.valuation));
  PrintReportLine(context, report, totals.Text());
  PrintLineBuffer value_in, value_out, net;
  value_in.Put(31, "Value in").Put(54, FormatMoneySigned(context, in));
  value_out.Put(31, "Value out").Put(54, FormatMoneySigned(context, out));
  // The value out is already negative, so the net is a plain sum: 120.00 in and -45.50 out give
  // 74.50.
  net.Put(31, "Net change").Put(54, FormatMoneySigned(context, in + out));
  PrintReportLine(context, report, value_in.Text());
  PrintReportLine(context, report, value_out.Text());
  PrintReportLine(context, report, net.Text());
  // With no postings, the default argument included, the report ends at its totals and no empty
  // table is headed.
  if (postings.empty()) return;
  PrintReportLine(context, report, std::string(80, ' '));
  PrintLineBuffer heading;
  heading.Put(1, "Posted to the nominal ledger").Put(31, "A/C");
  heading.Put(43, RightAligned("Debit", 10))
      .Put(54, RightAligned("Credit", 10));
  PrintReportLine(context, report, heading.Text());
  for (const StockPosting& posting : postings) {
    PrintLineBuffer line;
    line.Put(15, posting.reference).Put(22, DateToText(posting.date));
    line.Put(31, RightAligned(std::to_string(posting.account), 5));
    // The sign picks the column: a debit goes under the heading at 43, a credit under the one at
    // 54.
    line.Put(posting.amount > 0 ? 43 : 54,
             FormatMoney(context, posting.amount));
    PrintReportLine(context, report, line.Text());
  }
}

}  // namespace books
