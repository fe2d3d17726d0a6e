/*
 * Turns assemblies into a costed report, indented by level. Each assembly is first exploded and
 * costed into finished text lines, held in a Priced, and the report is started only when all of
 * them have succeeded. The printing then merely puts a heading and a total around the stored
 * lines.
 */
#include "partsamend/structure_print.h"

#include "library/help_line.h"
#include "library/money_format.h"
#include "library/report.h"
#include "stock/printed_title.h"

namespace books {

namespace {

constexpr char kReportTitle[] = "PARTS EXPLOSION";
// Each column ends before the next begins: the item takes 1 to 16, the description 18 to 43, and
// the three figures start 12 apart from column 45.
constexpr int kItemColumn = 1;
constexpr int kDescriptionColumn = 18;
constexpr int kQuantityColumn = 45;
constexpr int kUnitCostColumn = 57;
constexpr int kCostColumn = 69;
constexpr std::size_t kDescriptionWidth = 26;

std::string RightAligned(const std::string& text, std::size_t width) {
  // Longer text loses its right-hand end; "Cost" at width 10 gets six spaces in front.
  if (text.size() >= width) return text.substr(0, width);
  return std::string(width - text.size(), ' ') + text;
}

std::vector<std::string> Headings(Context& context) {
  PrintLineBuffer date_line;
  date_line.Put(1, context.session.session_date);
  PrintLineBuffer columns;
  columns.Put(kItemColumn, "Item").Put(kDescriptionColumn, "Description");
  columns.Put(kQuantityColumn, RightAligned("Quantity", 10));
  columns.Put(kUnitCostColumn, RightAligned("Unit Cost", 10));
  columns.Put(kCostColumn, RightAligned("Cost", 10));
  return {FittedTitle(context, context.session.company_name),
          date_line.Text(),
          FittedTitle(context, kReportTitle),
          std::string(80, '-'),
          columns.Text(),
          std::string(80, '-')};
}

// One assembly ready for paper: its text lines in printing order and the cost of making one.
struct Priced {
  std::vector<std::string> lines;
  double total = 0;
};

// The lines of one assembly, each costed; refused as the explosion is.
Outcome<Priced> PriceAssembly(Context& context, const PartsBooks& books,
                              const PartsStructures& structures,
                              const PartCost& costs,
                              const PartsItem& assembly) {
  // Exploded for a quantity of 1, so that the costs below are those of a single assembly.
  const Outcome<std::vector<ExplodedLine>> exploded =
      Explode(structures, assembly, 1);
  if (!exploded.ok()) return RefusedWith(exploded.reason());
  Priced priced;
  for (const ExplodedLine& line : exploded.value()) {
    const Outcome<double> unit =
        RolledUpCost(structures, line.component, costs);
    if (!unit.ok()) return RefusedWith(unit.reason());
    const double cost = line.required * unit.value();
    // Only the first level is added, because the rolled-up cost of a sub-assembly already holds
    // its parts. If A2 takes 2 of B1 at 5.00 each, B1's line adds 10.00; adding the parts listed
    // under B1 as well would count them twice.
    if (line.level == 1) priced.total += cost;
    // Two spaces for each level below the first, so level 3 is set in by 4. The indent shares the
    // 16 characters with the item code, and a deep line loses the end of its code.
    const std::string indent(static_cast<std::size_t>(2 * (line.level - 1)),
                             ' ');
    PrintLineBuffer text;
    text.Put(kItemColumn, (indent + line.component.Code()).substr(0, 16));
    text.Put(kDescriptionColumn, PartsItemName(context, books, line.component)
                                     .substr(0, kDescriptionWidth));
    text.Put(kQuantityColumn, FormatMoney(context, line.required));
    text.Put(kUnitCostColumn, FormatMoney(context, unit.value()));
    text.Put(kCostColumn, FormatMoney(context, cost));
    priced.lines.push_back(text.Text());
  }
  return priced;
}

}  // namespace

Outcome<void> PrintStructures(Context& context, const PartsBooks& books,
                              const PartsStructures& structures,
                              const PartCost& costs,
                              const std::vector<PartsItem>& assemblies) {
  // Every structure is costed before anything goes to paper, so that a
  // refusal leaves no part report behind.
  std::vector<Priced> priced;
  for (const PartsItem& assembly : assemblies) {
    Outcome<Priced> one =
        PriceAssembly(context, books, structures, costs, assembly);
    if (!one.ok()) return RefusedWith(one.reason());
    // Kept in the order of `assemblies`, since the printing loop pairs the two by index.
    priced.push_back(std::move(one.value()));
  }
  ReportState report;
  StartReport(report, Headings(context));
  NoteReport(context, kReportTitle);
  for (std::size_t i = 0; i < assemblies.size(); ++i) {
    // Setting lines_left to 0 makes the next line printed start a new page. Otherwise a blank line
    // parts this assembly from the one before, and the first needs none.
    const PartsItem& assembly = assemblies[i];
    // An assembly starts on a new page when fewer than 10 lines are left.
    if (report.lines_left < 10)
      report.lines_left = 0;
    else if (i > 0)
      PrintReportLine(context, report, std::string(80, ' '));
    PrintReportLine(context, report,
                    PrintLineBuffer()
                        .Put(1, "Assembly " + assembly.Code() + "  " +
                                    PartsItemName(context, books, assembly))
                        .Text());
    for (const std::string& line : priced[i].lines)
      PrintReportLine(context, report, line);
    // Uses the total of the first-level lines, placed under the cost column that it sums.
    PrintReportLine(
        context, report,
        PrintLineBuffer()
            .Put(kDescriptionColumn, "Cost of one " + assembly.Code())
            .Put(kCostColumn, FormatMoney(context, priced[i].total))
            .Text());
  }
  // The valuation note is printed once, after the last assembly, as one method applies to the
  // whole report.
  PrintReportLine(context, report, std::string(80, ' '));
  PrintReportLine(
      context, report,
      PrintLineBuffer()
          .Put(kDescriptionColumn,
               "Parts at " + ValuationMethodName(books.settings.valuation) +
                   " cost; sub-assemblies sum their lines")
          .Text());
  return {};
}

}  // namespace books
