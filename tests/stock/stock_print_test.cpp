/*
 * Checks the printed stock reports by comparing them with lines built here. Most tests set the
 * option string, write a stock fixture, run INITEM with a string of keystrokes and read back what
 * reached the printer, so options and fixture must be in place before the run. Line places texts
 * by column, PageHeading stacks such lines into the top of a page, and Joined puts the blocks in
 * printing order. Two tests call GrossProfitText and TitleLine directly on a Context instead. The
 * paging tests rest on a page of 60 lines, 8 of heading and 52 of body.
 */
#include "stockitems/stock_print.h"

#include <gtest/gtest.h>

#include "tests/kit/harness.h"
#include "tests/stock/stock_fixture.h"

namespace books::testing {
namespace {

// The parameters are numbered from 1 and the string from 0, so option 5 is text[4], 47 is text[46]
// and 49 is text[48]. The other 46 options stay 'Y'.
std::string Options(char o5, char o47, char o49) {
  std::string text(49, 'Y');
  text[4] = o5;
  text[46] = o47;
  text[48] = o49;
  return text;
}

// An 80-column line with texts at columns (from 1).
std::string Line(std::initializer_list<std::pair<int, std::string>> parts) {
  // Columns count from 1, hence the column - 1 below. A text that ends by column 80 replaces as
  // many blanks as it has characters, so the line stays 80 long; one running past the end would
  // make it longer and fail the comparison.
  std::string line(80, ' ');
  for (const auto& [column, text] : parts)
    line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  return line;
}

const std::string kRule(80, '-');

// Gives the eight lines that open a page. The form feed stands in front of the first line, which
// is therefore 81 characters long. The title column is (80 - length) / 2: the 18 characters of
// "STOCK FILE DETAILS" start at column 31.
std::vector<std::string> PageHeading(
    int page, const std::string& line_5, const std::string& line_6,
    const std::string& title = "STOCK FILE DETAILS") {
  return {
      "\f" + Line({{32, "TEST COMPANY LTD"}}),
      Line({{1, "15.03.87"}, {71, "PAGE"}, {75, " " + std::to_string(page)}}),
      Line({{static_cast<int>((80 - title.size()) / 2), title}}),
      kRule,
      line_5,
      line_6,
      kRule,
      ""};
}

const std::string kReport1Line5 =
    "Item  Description" + std::string(19, ' ') +
    "Cat Suppliers        Cost    Selling V  Lead";
const std::string kReport1Line6 =
    "Code" + std::string(52, ' ') + "Price      Price C  Time";
const std::string kReport2Line5 =
    "Item       Curr.       Min.       Max.  UC Loc."
    " ---Last GRN----  --Last Issue---";
const std::string kReport2Line6 =
    "Code       Stock       Stock      Stock        "
    " Ref.     Date    Ref.     Date";

// Sets what the price report needs and leaves stock, supplier and reference fields at the defaults
// of ItemValues, so a test line for such an item shows zeros and blanks there. The category "H" is
// printed from the item and differs from the category codes A and B on purpose of telling them
// apart in the output.
ItemValues Item(const std::string& description, double cost, double selling) {
  ItemValues item;
  item.description = description;
  item.category = "H";
  item.cost_price = cost;
  item.selling_price = selling;
  item.vat_code = "2";
  item.lead_time = 14;
  item.unit_layout = false;
  return item;
}

// A: a free record between two items and one at the end; B: two items;
// C: free records only.
std::vector<CategoryValues> PrintFixture() {
  // Three different supplier numbers show up a swapped column, and minimum and current stock are
  // both 5, so the flag on this item cannot come from a stock below its minimum.
  ItemValues widget = Item("WIDGET", 7.5, 10);
  widget.supplier_1 = 1;
  widget.supplier_2 = 3;
  widget.supplier_3 = 12;
  widget.minimum_stock = 5;
  widget.field_7 = 0;  // no maximum: a positive stock is flagged
  widget.current_stock = 5;
  widget.unit_code = 2;
  widget.location = "BIN4";
  widget.grn_reference = "G123";
  widget.grn_date = 880101;
  ItemValues gadget = Item("GADGET", 12, 10);
  gadget.current_stock = -2;  // below a minimum of 0
  gadget.issue_reference = "I9";
  gadget.issue_date = 50315;
  ItemValues red = Item("RED PAINT", 7.5, 7.49);
  red.field_7 = 0;
  red.minimum_stock = 0;
  red.current_stock = 0;
  ItemValues blue = Item("BLUE PAINT", 1, 0);
  blue.minimum_stock = 1;
  // In the unit layout this same field is printed as the agent price, which is where the 9.00 and
  // the 89% of the agent report come from.
  blue.field_7 = 9;
  blue.current_stock = 3;
  // The number after the code is the last record of the category, and items are keyed by record
  // number from 2. A therefore has items at 2 and 4 and free records at 3 and 5.
  return {{"A", 5, "HARDWARE", {{2, widget}, {4, gadget}}},
          {"B", 3, "PAINTS", {{2, red}, {3, blue}}},
          {"C", 3, "EMPTY", {}}};
}

// Options and files are set up before Run because the program works from them. unit_layout goes to
// the fixture writer, and tests with option 5 set to 'N' or option 47 set to '1' pass true.
std::vector<std::string> Printed(Harness& h, const std::string& options,
                                 const std::string& keys,
                                 bool unit_layout = false) {
  h.session.installation_options = options;
  WriteStockFixture(h, PrintFixture(), unit_layout);
  h.Run("INITEM", keys);
  return h.PrintedLines();
}

std::vector<std::string> Joined(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(StockPrintTest, PriceReportOfAllCategories) {
  Harness h;
  // The keys answer three questions: P to print, A for all categories, 1 for the price report.
  // Free records leave no line, and category C, which has nothing else, leaves no title either.
  // Between A and B come three empty lines, then the title and one more empty line.
  const auto printed = Printed(h, Options('Y', 'N', 'Y'), "P\rA\r1\r");
  const auto expected = Joined({
      PageHeading(1, kReport1Line5, kReport1Line6),
      {Line({{36, "HARDWARE"}}), ""},
      {Line({{1, "A2"},
             {7, "WIDGET"},
             {38, "H"},
             {40, "  1"},
             {44, "  3"},
             {48, " 12"},
             {52, "      7.50"},
             {63, "     10.00"},
             {74, "2"},
             {77, "  14"}}),
       Line({{1, "A4"},
             {7, "GADGET"},
             {38, "H"},
             {40, "  0"},
             {44, "  0"},
             {48, "  0"},
             {52, "     12.00"},
             {63, "     10.00"},
             {74, "2"},
             {77, "  14"}})},
      {"", "", "", Line({{37, "PAINTS"}}), ""},
      {Line({{1, "B2"},
             {7, "RED PAINT"},
             {38, "H"},
             {40, "  0"},
             {44, "  0"},
             {48, "  0"},
             {52, "      7.50"},
             {63, "      7.49"},
             {74, "2"},
             {77, "  14"}}),
       Line({{1, "B3"},
             {7, "BLUE PAINT"},
             {38, "H"},
             {40, "  0"},
             {44, "  0"},
             {48, "  0"},
             {52, "      1.00"},
             {63, "      0.00"},
             {74, "2"},
             {77, "  14"}})},
  });
  EXPECT_EQ(printed, expected);
  // Back at the category question after the all-categories run.
  EXPECT_EQ(h.Row(8).substr(13, 48),
            "Enter 'A' for All or 'Cat:CAT ID' for Category  ");
}

TEST(StockPrintTest, StockLevelReportOfOneCategory) {
  Harness h;
  // Widget is flagged for a positive stock with no maximum, gadget for -2 against a minimum of 0.
  // The minus sign is printed after the number, so a positive stock has a blank in that place.
  // Dates are held as year, month, day: 50315 has lost its leading zero and prints as 15.03.05.
  const auto printed = Printed(h, Options('Y', 'N', 'Y'), "P\rCAT:A\r2\r");
  const auto expected = Joined({
      PageHeading(1, kReport2Line5, kReport2Line6),
      {Line({{36, "HARDWARE"}}), ""},
      {Line({{1, "A2"},
             {6, "*"},
             {7, "      5.00 "},
             {19, "      5.00"},
             {30, "      0.00"},
             {41, " 2"},
             {44, "BIN4"},
             {49, "G123  "},
             {56, "01.01.88"},
             {66, "      "}}),
       Line({{1, "A4"},
             {6, "*"},
             {7, "      2.00-"},
             {19, "      0.00"},
             {30, "      0.00"},
             {41, " 0"},
             {44, "    "},
             {49, "      "},
             {66, "I9    "},
             {73, "15.03.05"}})},
  });
  EXPECT_EQ(printed, expected);
  // A one-category run goes back to the entry question.
  EXPECT_EQ(h.Row(7).substr(23, 34), "Amend or Print Stock File ? (A/P) ");
}

TEST(StockPrintTest, AgentPricingReportShowsGrossProfit) {
  Harness h;
  const auto printed = Printed(h, Options('N', 'Y', '1'), "P\rCAT:B\r1\r",
                               /*unit_layout=*/true);
  // The first 39 characters run through "Cat" and are shared with the ordinary price report. The
  // 41 that follow replace the supplier and price headings and bring the line back to 80.
  const std::string agent_5 =
      kReport1Line5.substr(0, 39) + "    Cost    Sell        Cost   Agent     ";
  const std::string agent_6 =
      kReport1Line6.substr(0, 39) + "   Price   Price G.P   Price   Price G.P ";
  const auto expected = Joined({
      PageHeading(1, agent_5, agent_6, "PRODUCT FILE DETAILS"),
      {Line({{37, "PAINTS"}}), ""},
      // 7.49 against 7.5: -0.13 rounds to 0; agent price 0: no percentage.
      {Line({{1, "B2"},
             {7, "RED PAINT"},
             {38, "H"},
             {40, "    7.50"},
             {48, "    7.49"},
             {56, "  0%"},
             {60, "    7.50"},
             {68, "    0.00"}}),
       // Selling price 0: no percentage; agent price 9 against 1: 89%.
       Line({{1, "B3"},
             {7, "BLUE PAINT"},
             {38, "H"},
             {40, "    1.00"},
             {48, "    0.00"},
             {60, "    1.00"},
             {68, "    9.00"},
             {76, " 89%"}})},
  });
  EXPECT_EQ(printed, expected);
}

TEST(StockPrintTest, GrossProfitPercentages) {
  Harness h;
  // The function is called without running INITEM, so a price and cost pair needs no stock file
  // behind it.
  Context context(h.session, h.platform(), "INITEM");
  struct Case {
    double price, cost;
    // The result is four characters wide, blank when the price is 0 because the margin is a share
    // of the price. The sign is dropped: 10 against a cost of 12 is -20% of the price and prints
    // as " 20%".
    const char* text;
  } cases[] = {{10, 7.5, " 25%"}, {7.49, 7.5, "  0%"}, {10, 12, " 20%"},
               {100, 95, "  5%"}, {1, 0, "100%"},      {0, 5, "    "},
               {8, 7.96, "  1%"}};  // 0.5 rounds up
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(GrossProfitText(context, c.price, c.cost), c.text);
  }
}

TEST(StockPrintTest, FourDecimalPricesAndTheUnitValue) {
  Harness h;
  const auto printed = Printed(h, Options('Y', '1', 'Y'), "P\rCAT:A\r1\r",
                               /*unit_layout=*/true);
  // Stops the test before the index below could run past the end. Eight heading lines, the
  // category title and an empty line come first, so the first item is at index 10.
  ASSERT_GE(printed.size(), 11u);
  EXPECT_EQ(printed[10], Line({{1, "A2"},
                               {7, "WIDGET"},
                               {38, "H"},
                               {40, "  1"},
                               {44, "    0.00"},
                               {52, "    7.5000"},
                               {63, "   10.0000"},
                               {74, "2"},
                               {77, "  14"}}));
}

TEST(StockPrintTest, QuestionsRefuseWrongAnswers) {
  Harness h;
  h.session.installation_options = Options('Y', 'N', 'Y');
  WriteStockFixture(h, PrintFixture(), false);
  // Five answers ring: "Cat:A" for its small letters, "CAT:X" for an unknown category, "B" without
  // the prefix, then "3" and "x" at the report question. "CAT:B" is accepted in between, which is
  // why the report choice is left on the screen.
  h.Run("INITEM", "P\rCat:A\rCAT:X\rB\rCAT:B\r3\rx\r");
  EXPECT_EQ(h.Bells(), 5);
  EXPECT_TRUE(h.PrintedLines().empty());
  EXPECT_EQ(h.Row(8).substr(21, 40),
            "1.  Print Report with Price Details etc.");
  EXPECT_EQ(h.Row(9).substr(21, 40),
            "2.  Print Report with Stock Levels  etc.");
  EXPECT_EQ(h.Row(12).substr(24, 31), "Which option do you require ? _");
}

TEST(StockPrintTest, LongTitlesAreCutToThePage) {
  Harness h;
  h.session.printer_wide_on = "<W>";
  h.session.printer_wide_off = "</W>";
  Context context(h.session, h.platform(), "INITEM");
  // With a factor of 2 a character takes two columns, so at most 40 fit. The control texts count
  // towards the 80 characters sent: for 40 letters, 3 + 40 + 4 + 33. A title of 38 takes 76
  // columns and starts at column 2, after one blank.
  context.values.print_width_factor = 2;
  struct Case {
    std::size_t length;
    std::string line;
  } enlarged[] = {
      // 40 enlarged characters fill the 80 columns from column 1.
      {40, "<W>" + std::string(40, 'N') + "</W>" + std::string(33, ' ')},
      {41, "<W>" + std::string(40, 'N') + "</W>" + std::string(33, ' ')},
      {90, "<W>" + std::string(40, 'N') + "</W>" + std::string(33, ' ')},
      {38, " <W>" + std::string(38, 'N') + "</W>" + std::string(34, ' ')},
  };
  for (const Case& c : enlarged) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(TitleLine(context, std::string(c.length, 'N')), c.line);
  }
  // Plain print: the title fills the line, printer_wide_off still sent.
  context.values.print_width_factor = 1;
  h.session.printer_wide_on = "";
  // Here the cut leaves room for the four characters of the switch-off text: 76 + 4 = 80.
  EXPECT_EQ(TitleLine(context, std::string(90, 'X')),
            std::string(76, 'X') + "</W>");
}

TEST(StockPrintTest, EachRunIsWithThePrinterWhenItEnds) {
  Harness h;
  FlushWatchingPrinter printer;
  h.platform().printer = &printer;
  h.session.installation_options = Options('Y', 'N', 'Y');
  WriteStockFixture(h, PrintFixture(), false);
  // The second P is needed because a one-category run returns to the entry question.
  h.Run("INITEM", "P\rCAT:A\r2\rP\rA\r1\r");
  // The search starts at 1 to pass the form feed that opens the first run. That run fits on one
  // page, so the next form feed opens the second run, and its position is the amount printed by
  // the first.
  const std::size_t one_category = printer.Output().find("\f", 1);
  ASSERT_NE(one_category, std::string::npos);
  ASSERT_GE(printer.flushed_at.size(), 2u);
  EXPECT_EQ(printer.flushed_at[0], one_category);
  EXPECT_EQ(printer.flushed_at[1], printer.Output().size());
}

// Category A with `in_use` items and one free record, then category B.
std::vector<CategoryValues> PagingFixture(int in_use) {
  // Items fill records 2 to in_use + 1 and the last record, in_use + 2, stays free. Category B has
  // a single item, so its lines end the expected output.
  CategoryValues a{"A", in_use + 2, "FIRST", {}};
  for (int s = 2; s <= in_use + 1; ++s)
    a.items[s] = Item("ITEM " + std::to_string(s), 1, 2);
  CategoryValues b{"B", 2, "SECOND", {{2, Item("LAST", 1, 2)}}};
  return {a, b};
}

// The line of an item with no stock, minimum or maximum. It carries no flag, since 0 is neither
// below the minimum nor positive.
std::string StockLine(const std::string& code) {
  return Line({{1, code},
               {7, "      0.00 "},
               {19, "      0.00"},
               {30, "      0.00"},
               {41, " 0"}});
}

TEST(StockPrintTest, NextCategoryStartsANewPageWhenFewerThanTenLinesAreLeft) {
  struct Case {
    int in_use;
    bool new_page;
  } cases[] = {{41, true}, {40, false}};  // 9 and 10 lines left after A
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in_use);
    Harness h;
    h.session.installation_options = Options('Y', 'N', 'Y');
    WriteStockFixture(h, PagingFixture(c.in_use), false);
    h.Run("INITEM", "P\rA\r2\r");
    std::vector<std::string> expected =
        Joined({PageHeading(1, kReport2Line5, kReport2Line6),
                {Line({{38, "FIRST"}}), ""}});
    for (int s = 2; s <= c.in_use + 1; ++s)
      expected.push_back(StockLine("A" + std::to_string(s)));
    // On a new page the three separating empty lines are left out and the title of B comes
    // straight after the heading.
    if (c.new_page) {
      for (const std::string& line :
           PageHeading(2, kReport2Line5, kReport2Line6))
        expected.push_back(line);
    } else {
      for (int i = 0; i < 3; ++i) expected.push_back("");
    }
    expected.push_back(Line({{37, "SECOND"}}));
    expected.push_back("");
    expected.push_back(StockLine("B2"));
    EXPECT_EQ(h.PrintedLines(), expected);
  }
}

TEST(StockPrintTest, PageBreakInsideACategoryAndPageNumbersOfALaterRun) {
  Harness h;
  h.session.installation_options = Options('Y', 'N', 'Y');
  WriteStockFixture(h, PagingFixture(60), false);
  // Two runs: each starts again at page 1.
  h.Run("INITEM", "P\rCAT:A\r2\rP\rCAT:A\r2\r");
  const std::vector<std::string> lines = h.PrintedLines();
  // Page 1: 8 heading lines, title, empty line, 50 items (52 body lines).
  const std::vector<std::string> page_2 =
      PageHeading(2, kReport2Line5, kReport2Line6);
  ASSERT_GT(lines.size(), 70u);
  // Items start at index 10 with A2, so the fiftieth, A51, is at index 59 and closes the page. The
  // heading fills 60 to 67, and A52 follows at 68 without the category title being repeated.
  EXPECT_EQ(lines[59], StockLine("A51"));
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 60, lines.begin() + 68),
            page_2);
  EXPECT_EQ(lines[68], StockLine("A52"));
  // Items A52 to A61 are the ten left for page 2, so the second run starts at index 78.
  const std::size_t second_run = 68 + 10;
  ASSERT_GT(lines.size(), second_run + 1);
  EXPECT_EQ(lines[second_run], PageHeading(1, kReport2Line5, kReport2Line6)[0]);
  // The date and page line does not depend on the column headings, so empty ones will do.
  EXPECT_EQ(lines[second_run + 1], PageHeading(1, "", "")[1]);
}

}  // namespace
}  // namespace books::testing
