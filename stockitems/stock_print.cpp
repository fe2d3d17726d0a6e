/*
 * Prints the stock file as an 80-column paged report after asking for a category and a report
 * kind. The answers and the agent pricing option choose one layout, which fixes both the column
 * headings and the columns of each item line, so the two must be changed together. One PrintRun
 * carries the layout and the page's line count through the categories, so that page breaks take
 * account of the lines already printed. A category is read from its title record onwards, and its
 * heading is printed only when an item in use turns up.
 */
#include "stockitems/stock_print.h"

#include <cmath>
#include <vector>

#include "library/entry_checks.h"
#include "library/field_help.h"
#include "library/field_input.h"
#include "library/form_field.h"
#include "library/help_line.h"
#include "library/money_format.h"
#include "library/report.h"
#include "library/screen_ops.h"
#include "stock/printed_title.h"

namespace books {

namespace {

enum class Layout { kPrices, kAgentPrices, kStockLevels };

const std::string kRule(80, '-');

// Drops leading characters, so that a right-aligned amount keeps its final digits and decimals
// when it has to fit a narrower column; a text of n characters or fewer stays whole.
std::string Last(const std::string& text, std::size_t n) {
  return text.size() <= n ? text : text.substr(text.size() - n);
}

// `text` right-aligned in `width` columns (a longer text keeps its first
// `width` characters).
std::string RightAligned(const std::string& text, std::size_t width) {
  if (text.size() >= width) return text.substr(0, width);
  return std::string(width - text.size(), ' ') + text;
}

std::string Number(int value, std::size_t width) {
  return RightAligned(std::to_string(value), width);
}

struct Headings {
  std::string line_5;
  std::string line_6;
};

// The start columns here have to agree with those in PutPriceColumns, PutAgentColumns and
// PutStockLevelColumns. The stock level headings are ready-made lines, so moving one of their
// columns means respacing the text.
Headings ColumnHeadings(Layout layout) {
  if (layout == Layout::kStockLevels) {
    return {
        "Item       Curr.       Min.       Max.  UC Loc."
        " ---Last GRN----  --Last Issue---",
        "Code       Stock       Stock      Stock        "
        " Ref.     Date    Ref.     Date"};
  }
  PrintLineBuffer line_5, line_6;
  line_5.Put(1, "Item  Description").Put(37, "Cat").Put(41, "Suppliers");
  line_6.Put(1, "Code");
  if (layout == Layout::kAgentPrices) {
    // Put after the Suppliers heading on purpose of position: this text runs from column 40 to 80
    // and so takes the place of columns 41 to 49.
    line_5.Put(40, "    Cost    Sell        Cost   Agent     ");
    line_6.Put(40, "   Price   Price G.P   Price   Price G.P ");
  } else {
    line_5.Put(58, "Cost").Put(66, "Selling").Put(74, "V").Put(77, "Lead");
    line_6.Put(57, "Price").Put(68, "Price").Put(74, "C").Put(77, "Time");
  }
  return {line_5.Text(), line_6.Text()};
}

// The state of one pass through the report. It refers to the program state and must not outlive
// it; report counts the lines left on the page and is shared by the categories of the pass.
struct PrintRun {
  const StockProgramState& program;
  Layout layout;
  ReportState report;
};

// Used for the cost and selling price of the price layout only; the agent columns use FormatMoney
// whatever this option says.
std::string Price(Context& context, const StockOptions& options, double x) {
  return options.four_decimal_pricing ? FormatMoney4(context, x)
                                      : FormatMoney(context, x);
}

void PutPriceColumns(Context& context, const StockOptions& options,
                     const StockItem& item, PrintLineBuffer& line) {
  line.Put(40, Number(item.supplier_1, 3));
  // With the unit layout the last eight characters of the unit value fill columns 44 to 51, where
  // suppliers 2 and 3 stand otherwise, and end just before the cost price at 52.
  if (options.unit_layout) {
    line.Put(44, Last(FormatMoney(context, item.unit_value), 8));
  } else {
    line.Put(44, Number(item.supplier_2, 3));
    line.Put(48, Number(item.supplier_3, 3));
  }
  line.Put(52, Price(context, options, item.cost_price));
  line.Put(63, Price(context, options, item.selling_price));
  line.Put(74, item.Text(kVatCode));
  line.Put(77, Number(item.lead_time, 4));
}

// Prints two groups of cost, price and gross profit, the first for the selling price and the
// second for field_7, which is the agent price in this layout. An amount takes eight columns, a
// blank and seven characters, and a percentage takes four, so the groups fill columns 40 to 59 and
// 60 to 79 without a gap.
void PutAgentColumns(Context& context, const StockItem& item,
                     PrintLineBuffer& line) {
  const std::string cost = " " + Last(FormatMoney(context, item.cost_price), 7);
  line.Put(40, cost);
  line.Put(48, " " + Last(FormatMoney(context, item.selling_price), 7));
  line.Put(56, GrossProfitText(context, item.selling_price, item.cost_price));
  line.Put(60, cost);
  line.Put(68, " " + Last(FormatMoney(context, item.field_7), 7));
  line.Put(76, GrossProfitText(context, item.field_7, item.cost_price));
}

// A date of 0 means that there is none and prints as eight blanks, which keeps the width of the
// column.
std::string DateColumn(float date) {
  return date != 0 ? DateToText(date) : std::string(8, ' ');
}

void PutStockLevelColumns(Context& context, const StockItem& item,
                          PrintLineBuffer& line) {
  // Here field_7 is the maximum stock. Stock equal to a limit is within it: with a minimum of 5
  // and a maximum of 20, stocks of 5 and 20 print plain, while 4 and 21 get the star in column 6,
  // just before the amount.
  const bool flagged = item.current_stock < item.minimum_stock ||
                       item.current_stock > item.field_7;
  if (flagged) line.Put(6, "*");
  line.Put(7, FormatMoneySigned(context, item.current_stock));
  line.Put(19, FormatMoney(context, item.minimum_stock));
  line.Put(30, FormatMoney(context, item.field_7));
  line.Put(41, Number(item.unit_code, 2));
  line.Put(44, item.Text(kLocation));
  line.Put(49, item.Text(kGrnReference));
  line.Put(56, DateColumn(item.grn_date));
  line.Put(66, item.Text(kIssueReference));
  line.Put(73, DateColumn(item.issue_date));
}

// The sequence is the item's number within its category and makes the printed code. The stock
// level layout has no room for the description, because the current stock starts at the same
// column 7. The line is cut at 80 characters.
std::string ItemLine(Context& context, PrintRun& run,
                     const StockCategory& category, int sequence,
                     const StockItem& item) {
  PrintLineBuffer line;
  line.Put(1, ItemCode(category, sequence));
  if (run.layout == Layout::kStockLevels) {
    PutStockLevelColumns(context, item, line);
  } else {
    line.Put(7, item.Description());
    line.Put(38, item.Text(kCategoryField));
    if (run.layout == Layout::kAgentPrices) {
      PutAgentColumns(context, item, line);
    } else {
      PutPriceColumns(context, run.program.options, item, line);
    }
  }
  return line.Text().substr(0, 80);
}

// Removes the blanks at the end so that they do not count when TitleLine centres the text. A text
// of blanks alone gives an empty string.
std::string TrimmedRight(const std::string& text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

// Starts a category on a new page when fewer than 10 lines are left, so that its title does not
// stand at the foot of a page without items; otherwise three blank lines set it off from the
// category before.
void StartSection(Context& context, ReportState& report,
                  const std::string& title_line) {
  if (report.lines_left < 10) {
    report.lines_left = 0;
  } else {
    for (int i = 0; i < 3; ++i) PrintLine(context, "");
    // PrintLine is not given the report state, so blank lines printed with it must be taken off
    // the count by hand. With 10 lines left, the count is 7 before the title is printed. The blank
    // line after the title is taken off in the same way.
    report.lines_left -= 3;
  }
  PrintReportLine(context, report, title_line);
  PrintLine(context, "");
  report.lines_left -= 1;
}

// Reads the category's title record first, then its items, and prints a line for each record that
// is not free. A category whose records are all free prints nothing, not even its title.
void PrintCategory(Context& context, PrintRun& run, int index) {
  const StockOptions& options = run.program.options;
  const StockCategory& category =
      run.program.categories.categories[static_cast<std::size_t>(index)];
  const StockItem title_record =
      ReadItemForPrinting(context, options, category.first_record);
  const std::string title_line =
      TitleLine(context, TrimmedRight(title_record.Description()));
  bool started = false;
  int sequence = 1;
  // The size counts the title record, so a category with first record 10 and size 4 has its items
  // in records 11 to 13, printed with the numbers 2 to 4.
  for (long record = category.first_record + 1;
       record <= category.first_record + category.size - 1; ++record) {
    const StockItem item = ReadItemForPrinting(context, options, record);
    // Counted before the test for a free record, so that a gap uses up its number and the printed
    // codes stay tied to the records' places.
    ++sequence;
    if (item.IsFree()) continue;
    if (!started) {
      StartSection(context, run.report, title_line);
      started = true;
    }
    PrintReportLine(context, run.report,
                    ItemLine(context, run, category, sequence, item));
  }
}

// The category question; returns the chosen category's index, -1 for all,
// or -2 for "E" and "C".
int AskCategory(Context& context, const StockProgramState& program) {
  FormField<int> field;
  field.prompt = "Enter 'A' for All or 'Cat:CAT ID' for Category  ";
  field.prompt_column = 14;
  field.row = 8;
  field.column = 62;
  // Room for "CAT:" and two category letters.
  field.width = 6;
  field.own_answers = {"E", "C"};
  field.help.title = "Enter 'A' for All or 'Cat:CAT ID' for Category";
  field.help.takes = {
      "A for the whole file, or CAT: and a category's letters "
      "(e.g. CAT:A) for one category."};
  field.help.keys = {{"A", "prints every category"},
                     {"E or C", "returns to the amend or print question"}};
  // The choices function keeps its own copy of the table, while the check below refers to the
  // program state, which lasts as long as the question.
  const StockCategoryTable table = program.categories;
  field.help.choices_heading = "Categories";
  field.help.choices = [table] {
    std::vector<std::string> lines;
    for (const StockCategory& category : table.categories)
      lines.push_back("CAT:" + category.code);
    return lines;
  };
  field.check = [&program](const std::string& answer) -> Outcome<int> {
    if (answer == "A") return -1;
    // The comparison takes at most four characters, so an answer shorter than that is simply
    // unequal. The size test refuses "CAT:" with no letters after it.
    if (answer.compare(0, 4, "CAT:") != 0 || answer.size() <= 4)
      return RefusedWith(
          "Answer A for all, or CAT: and a category, e.g. CAT:A");
    const int index = program.categories.Find(answer.substr(4));
    // Refusing a negative index here also keeps a failed search from being taken for the -1 that
    // stands for all categories.
    if (index < 0)
      return RefusedWith("There is no category " + answer.substr(4) +
                         "; F1 lists the categories");
    return index;
  };
  const FieldAnswer<int> answer = Ask(context, field);
  // E and C are accepted without passing through the check, so they carry no value and become -2,
  // which no checked answer can give.
  return answer.value ? *answer.value : -2;
}

// The report question; returns 1, 2, or 0 for "E" and "C".
int AskReport(Context& context, const std::string& title) {
  ShowScreenHeader(context, title);
  WriteAt(context, 8, 22, "1.  Print Report with Price Details etc.");
  WriteAt(context, 9, 22, "2.  Print Report with Stock Levels  etc.");
  FormField<int> field;
  field.prompt = "Which option do you require ? ";
  field.prompt_column = 25;
  field.row = 12;
  field.column = 55;
  field.width = 1;
  field.own_answers = {"E", "C"};
  field.help.title = "Which option do you require ?";
  field.help.takes = {"1 or 2."};
  field.help.keys = {{"1", "prints prices and gross profit"},
                     {"2", "prints stock levels"},
                     {"E or C", "returns to the amend or print question"}};
  field.check = [](const std::string& answer) -> Outcome<int> {
    // The digit's character less '0' is its number, so "2" gives 2.
    if (answer == "1" || answer == "2") return answer[0] - '0';
    return RefusedWith("Answer 1 for prices, 2 for stock levels, E to go back");
  };
  const FieldAnswer<int> answer = Ask(context, field);
  return answer.value ? *answer.value : 0;
}

}  // namespace

std::string TitleLine(Context& context, const std::string& title) {
  std::string line = FittedTitle(context, title);
  line.resize(80, ' ');
  return line;
}

// Works out the profit as a share of the selling price, not of the cost, rounded to a whole
// percentage with halves going up: a price of 8 and a cost of 3 give 62.5, which becomes 63. The
// test for a price of 0 avoids the division. The printed figure is the three characters from the
// fifth on in the formatted amount.
std::string GrossProfitText(Context& context, double price, double cost) {
  if (price == 0) return std::string(4, ' ');
  const double percentage = std::floor((price - cost) / price * 100 + 0.5);
  return FormatMoney(context, percentage).substr(4, 3) + "%";
}

// Asks the two questions and prints, in a loop. E or C at either question returns to the caller,
// and so does the end of a single category's report; after a report of all categories the category
// question comes up again.
void RunPrintDialogue(Context& context, const StockProgramState& program) {
  const StockOptions& options = program.options;
  const std::string screen_title =
      options.stock_wording ? "PRINT STOCK DETAILS" : "PRINT PRODUCT DETAILS";
  std::string date_line = context.session.session_date;
  date_line.resize(80, ' ');
  // The first four of the seven heading lines, which are the same for each report. The column
  // headings and the second rule are added to a copy once the layout is known.
  const std::vector<std::string> fixed_lines = {
      TitleLine(context, context.session.company_name), date_line,
      TitleLine(context, options.stock_wording ? "STOCK FILE DETAILS"
                                               : "PRODUCT FILE DETAILS"),
      kRule};
  for (;;) {
    ShowScreenHeader(context, screen_title);
    const int category = AskCategory(context, program);
    if (category == -2) return;
    const int report = AskReport(context, screen_title);
    if (report == 0) return;
    // Report 2 has one layout whatever the pricing; only report 1 depends on the agent pricing
    // option.
    const Layout layout = report == 2             ? Layout::kStockLevels
                          : options.agent_pricing ? Layout::kAgentPrices
                                                  : Layout::kPrices;
    const Headings headings = ColumnHeadings(layout);
    // A new run for each report, so that no line count is carried over from the one before.
    PrintRun run{program, layout, {}};
    NoteReport(context, options.stock_wording ? "STOCK FILE DETAILS"
                                              : "PRODUCT FILE DETAILS");
    std::vector<std::string> lines = fixed_lines;
    lines.push_back(headings.line_5);
    lines.push_back(headings.line_6);
    lines.push_back(kRule);
    StartReport(run.report, lines, "Y", 60);
    const std::string printing = "PRINTING STOCK FILE";
    WriteAt(context, 13, CentreColumn(printing, 80, 1), printing);
    RingBell(context);
    if (category >= 0) {
      // A category index is 0 or more, so -1 goes on to the loop over the whole table.
      PrintCategory(context, run, category);
      EndPrintRun(context);
      return;
    }
    for (int i = 0; i < static_cast<int>(program.categories.categories.size());
         ++i)
      PrintCategory(context, run, i);
    EndPrintRun(context);
    RingBell(context);
    RingBell(context);
  }
}

}  // namespace books
