/*
 * Lays out a finished valuation as report lines and prints them; the amounts come ready in
 * StockValuation and nothing is added up here. PrintValuation starts the report with its headings,
 * hands each category that has items to PrintCategory, and ends with the grand totals and the
 * valuation method. The line builders share fixed column numbers, so headings, item lines and
 * totals stay aligned only while those numbers agree.
 */
#include "stockvalue/valuation_report.h"

#include "library/entry_checks.h"
#include "library/help_line.h"
#include "library/money_format.h"
#include "library/report.h"
#include "stock/printed_title.h"

namespace books {

namespace {

// Put at column 7, 20 characters end at column 26, which leaves one blank before the quantity at
// 28.
constexpr int kDescriptionWidth = 20;
constexpr int kUnitWidth = 6;

// Pads on the left up to `width`: "Quantity" in 10 gets two blanks in front. Text that is too long
// loses its end, not its start.
std::string RightAligned(const std::string& text, std::size_t width) {
  if (text.size() >= width) return text.substr(0, width);
  return std::string(width - text.size(), ' ') + text;
}

std::vector<std::string> Headings(Context& context, const std::string& title) {
  PrintLineBuffer date_line;
  date_line.Put(1, context.session.session_date);
  PrintLineBuffer columns;
  columns.Put(1, "Item").Put(7, "Description");
  columns.Put(28, RightAligned("Quantity", 10)).Put(40, "Unit");
  columns.Put(47, RightAligned("Cost Value", 10));
  columns.Put(59, RightAligned("Sell Value", 10)).Put(71, "Flag");
  return {FittedTitle(context, context.session.company_name),
          date_line.Text(),
          FittedTitle(context, title),
          std::string(80, '-'),
          columns.Text(),
          std::string(80, '-')};
}

std::string ItemLine(Context& context, const ValuedItem& item) {
  PrintLineBuffer line;
  line.Put(1, item.code);
  line.Put(7, item.description.substr(0, kDescriptionWidth));
  line.Put(28, FormatMoneySigned(context, item.quantity));
  line.Put(40, item.unit.substr(0, kUnitWidth));
  line.Put(47, FormatMoneySigned(context, item.cost_value));
  line.Put(59, FormatMoneySigned(context, item.selling_value));
  if (item.below_minimum) line.Put(71, "BELOW MIN");
  if (item.above_maximum) line.Put(71, "ABOVE MAX");
  return line.Text();
}

std::string TotalLine(Context& context, const std::string& what, double cost,
                      double selling) {
  PrintLineBuffer line;
  // The label may run across the quantity and unit columns: 39 characters from column 7 end at 45,
  // just short of the cost value at 47.
  line.Put(7, what.substr(0, 39));
  line.Put(47, FormatMoneySigned(context, cost));
  line.Put(59, FormatMoneySigned(context, selling));
  return line.Text();
}

void PrintCategory(Context& context, ReportState& report,
                   const ValuedCategory& category) {
  // A category starts on a new page when fewer than 10 lines are left, as
  // the stock file report does.
  if (report.lines_left < 10) {
    // Zero lines left makes the next line printed open the new page. The blank separator line is
    // needed only when the category continues on a page already begun.
    report.lines_left = 0;
  } else {
    PrintReportLine(context, report, std::string(80, ' '));
  }
  PrintReportLine(
      context, report,
      PrintLineBuffer().Put(1, category.code + "  " + category.title).Text());
  for (const ValuedItem& item : category.items)
    PrintReportLine(context, report, ItemLine(context, item));
  PrintReportLine(
      context, report,
      TotalLine(context, "Total " + category.code + " " + category.title,
                category.cost_value, category.selling_value));
}

}  // namespace

std::string ValuationTitle(const StockOptions& options) {
  return options.stock_wording ? "STOCK VALUATION" : "PRODUCT VALUATION";
}

void PrintValuation(Context& context, const StockOptions& options,
                    const StockValuation& valuation) {
  const std::string title =
      ValuationTitle(options) + " AS AT " + DateToText(valuation.as_at);
  ReportState report;
  StartReport(report, Headings(context, title));
  NoteReport(context, ValuationTitle(options));
  // Categories without items get neither title nor total, but they still count in the choice of
  // wording below: two categories, one of them empty, end with "Total of all categories".
  for (const ValuedCategory& category : valuation.categories)
    if (!category.items.empty()) PrintCategory(context, report, category);
  PrintReportLine(context, report, std::string(80, ' '));
  PrintReportLine(
      context, report,
      TotalLine(context,
                valuation.categories.size() == 1 ? "Total of the category"
                                                 : "Total of all categories",
                valuation.cost_value, valuation.selling_value));
  PrintReportLine(
      context, report,
      PrintLineBuffer()
          .Put(7, "Cost values by the " +
                      ValuationMethodName(valuation.method) + " method")
          .Text());
}

}  // namespace books
