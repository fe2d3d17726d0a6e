/*
 * Prints price lists for one stock category or for all of them, round after round until the
 * operator leaves the category question. The options, categories, units and VAT rates are loaded
 * once at the start and shared by each round, while the items are read from the stock file as they
 * are printed. The agent pricing option decides the titles, the headings and the price columns
 * together, so Headings and ItemLine have to be changed as a pair.
 */
#include "pricelists/price_list_program.h"

#include <cstdio>

#include "library/entry_checks.h"
#include "library/field_help.h"
#include "library/field_input.h"
#include "library/help_line.h"
#include "library/message_screen.h"
#include "library/money_format.h"
#include "library/report.h"
#include "library/runtime.h"
#include "library/screen_ops.h"
#include "stock/category_question.h"
#include "stock/printed_title.h"
#include "stock/stock_program_start.h"
#include "stock/unit_table.h"
#include "stock/vat_rates.h"

namespace books {

namespace {

struct PriceListProgram {
  StockOptions options;
  StockCategoryTable categories;
  UnitTable units;
  VatRateTable vat;
};

std::string Title(const PriceListProgram& program) {
  return program.options.agent_pricing ? "DRIVER/AGENT PRICE LISTS"
                                       : "PRINT PRICE LISTS";
}

std::string ReportTitle(const PriceListProgram& program) {
  return program.options.agent_pricing ? "DRIVER/AGENT PRICE LIST"
                                       : "PRICE LIST";
}

// Pads on the left, so "ex VAT" in 8 gets two spaces before it. Too long a text loses its right
// end, whereas Last keeps the right end.
std::string RightAligned(const std::string& text, std::size_t width) {
  if (text.size() >= width) return text.substr(0, width);
  return std::string(width - text.size(), ' ') + text;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

void StartProgram(Context& context, PriceListProgram& program) {
  // The options come first because the title, which later refusals show, depends on them.
  program.options = StartStockProgram(context);
  const std::string title = Title(program);
  const Outcome<VatRateTable> vat =
      ReadVatRates(context.platform.disk, VatRatePath(context.session));
  // The value is read straight after this, so the code relies on RefuseToStart not returning.
  if (!vat.ok()) RefuseToStart(context, title, vat.reason(), INMAIN);
  program.vat = vat.value();
  StockProgramFiles files = OpenStockProgramFiles(context, title);
  program.units = std::move(files.units);
  program.categories = std::move(files.categories);
}

// Gives the seven lines put at the head of the report. In the agent layout the price columns are
// 47 to 54, 56 to 63, 65 to 71 and 73 to 80, which fills the 80-column line exactly.
std::vector<std::string> Headings(Context& context,
                                  const PriceListProgram& program) {
  PrintLineBuffer date_line;
  date_line.Put(1, context.session.session_date);
  PrintLineBuffer line_5, line_6;
  line_5.Put(1, "Item  Description").Put(38, "Unit").Put(45, "V");
  line_6.Put(1, "Code").Put(45, "C");
  if (program.options.agent_pricing) {
    line_5.Put(47, RightAligned("Selling", 8))
        .Put(56, RightAligned("Selling", 8));
    line_5.Put(65, RightAligned("Agent", 7)).Put(73, RightAligned("Agent", 8));
    line_6.Put(47, RightAligned("ex VAT", 8))
        .Put(56, RightAligned("inc VAT", 8));
    line_6.Put(65, RightAligned("ex VAT", 7))
        .Put(73, RightAligned("inc VAT", 8));
  } else {
    line_5.Put(48, RightAligned("Price", 10))
        .Put(61, RightAligned("Price", 10));
    line_6.Put(48, RightAligned("ex VAT", 10))
        .Put(61, RightAligned("inc VAT", 10));
    line_6.Put(73, "VAT");
  }
  return {FittedTitle(context, context.session.company_name),
          date_line.Text(),
          FittedTitle(context, ReportTitle(program)),
          std::string(80, '-'),
          line_5.Text(),
          line_6.Text(),
          std::string(80, '-')};
}

// Keeps the end of an amount, so the pence stay in their column: "12345678.90" cut to 8 gives
// "45678.90". A shorter text comes back as it is, without padding.
std::string Last(const std::string& text, std::size_t n) {
  return text.size() <= n ? text : text.substr(text.size() - n);
}

std::string ItemLine(Context& context, const PriceListProgram& program,
                     const std::string& code, const StockItem& item) {
  PrintLineBuffer line;
  line.Put(1, code).Put(7, item.Description());
  // Unit code 0 means no unit and leaves the column blank. A name is cut to 6 characters, columns
  // 38 to 43, to keep clear of the VAT code in 45.
  if (item.unit_code != 0)
    line.Put(38, program.units.Name(item.unit_code).substr(0, 6));
  const std::string vat_code = item.Text(kVatCode);
  line.Put(45, vat_code);
  const double selling = item.selling_price;
  // The stored price is without VAT; the item's own VAT code picks the rate that is added.
  const double with_vat = program.vat.WithVat(selling, vat_code);
  if (program.options.agent_pricing) {
    // Four prices in the columns left: the last 8 (7) characters of each.
    line.Put(47, Last(FormatMoney(context, selling), 8));
    line.Put(56, Last(FormatMoney(context, with_vat), 8));
    // field_7 supplies the price under the Agent headings, and its price with VAT uses the same
    // code as the selling price.
    line.Put(65, Last(FormatMoney(context, item.field_7), 7));
    line.Put(73, Last(FormatMoney(context,
                                  program.vat.WithVat(item.field_7, vat_code)),
                      8));
  } else {
    line.Put(48, FormatMoney(context, selling));
    line.Put(61, FormatMoney(context, with_vat));
    char percent[16];
    // A rate of 17.5 prints as 17.50%.
    std::snprintf(percent, sizeof percent, "%5.2f%%",
                  program.vat.Rate(vat_code).percent);
    line.Put(73, percent);
  }
  return line.Text();
}

// Prints the items in use of one category under its title. The title waits for the first such
// item, so a category with none leaves nothing on the paper.
void PrintCategory(Context& context, const PriceListProgram& program,
                   ReportState& report, const StockCategory& category) {
  bool started = false;
  // The category's first record holds its title, so items start at 2. With first_record 40 and
  // size 10, s runs from 2 to 10 and reads records 41 to 49.
  for (int s = 2; s <= category.size; ++s) {
    const StockItem item = ReadItemForPrinting(context, program.options,
                                               category.first_record + s - 1);
    if (item.IsFree()) continue;
    if (!started) {
      // With fewer than 10 lines left the page is marked as full, so that the title does not stand
      // at the foot with few or no items below it. Otherwise a blank line parts it from the
      // category before.
      if (report.lines_left < 10) {
        report.lines_left = 0;
      } else {
        PrintReportLine(context, report, std::string(80, ' '));
      }
      const StockItem title =
          ReadItemForPrinting(context, program.options, category.first_record);
      PrintReportLine(context, report,
                      EnlargedTitle(context, Trimmed(title.Description())));
      PrintReportLine(context, report, std::string(80, ' '));
      started = true;
    }
    PrintReportLine(context, report,
                    ItemLine(context, program, ItemCode(category, s), item));
  }
}

void PrintVatKey(Context& context, const PriceListProgram& program,
                 ReportState& report) {
  PrintReportLine(context, report, std::string(80, ' '));
  for (int code = 1; code <= kVatCodeCount; ++code) {
    // Codes run from 1 and the table from 0, so code 1 is at index 0.
    const VatRate& rate = program.vat.rates[static_cast<std::size_t>(code - 1)];
    char percent[16];
    std::snprintf(percent, sizeof percent, "%6.2f%%", rate.percent);
    PrintReportLine(context, report,
                    PrintLineBuffer()
                        .Put(1, "VAT code " + std::to_string(code))
                        .Put(13, percent)
                        .Put(22, rate.name)
                        .Text());
  }
}

}  // namespace

void RunPriceListProgram(Context& context) {
  PriceListProgram program;
  StartProgram(context, program);
  for (;;) {
    ShowScreenHeader(context, Title(program));
    const std::optional<int> category =
        AskStockCategory(context, program.categories);
    // `category` is read further down without another test, so ReturnToMenu must not come back
    // here.
    if (!category) ReturnToMenu(context, INMAIN);
    const std::string printing = "PRINTING PRICE LIST";
    WriteAt(context, 10, CentreColumn(printing, 80, 1), printing);
    // A fresh state for each round, so the page position of the list before does not carry over.
    ReportState report;
    StartReport(report, Headings(context, program));
    NoteReport(context, ReportTitle(program));
    const std::vector<StockCategory>& all = program.categories.categories;
    for (std::size_t c = 0; c < all.size(); ++c)
      if (*category < 0 || static_cast<int>(c) == *category)
        PrintCategory(context, program, report, all[c]);
    // The key comes once, after the last category, and must be printed before EndPrintRun closes
    // the list.
    PrintVatKey(context, program, report);
    EndPrintRun(context);
    RingBell(context);
  }
}

}  // namespace books
