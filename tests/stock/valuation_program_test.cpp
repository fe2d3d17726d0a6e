// INVALUE end to end: movements typed into INMOVE, then the valuation
// printed and shown, today and as at a past date, under each method.
#include <gtest/gtest.h>

#include "tests/kit/harness.h"
#include "tests/stock/small_stock_company.h"

namespace books::testing {
namespace {

// Columns count from 1, so {7, "WIDGET"} fills offsets 6 to 11 of a blank row of 80. A part
// replaces as many blanks as it is long, which keeps the row at 80 unless the part runs past the
// end.
std::string Line(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string line(80, ' ');
  for (const auto& [column, text] : parts)
    line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  return line;
}

void WriteBooks(Harness& h, const std::string& valuation) {
  SmallStockCompany company;
  company.valuation = valuation;
  WriteSmallStockCompany(h, company);
}

struct AsAt {
  const char* valuation;
  std::string date;  // typed; empty for today
  std::string widget_quantity, widget_value, total_value;
  // The widget sells at 15.00: its selling value, and the total's.
  std::string widget_selling, total_selling;
};

class ValuationProgramTest : public ::testing::TestWithParam<AsAt> {};

TEST_P(ValuationProgramTest, PrintsAndShowsTheValueAsAtTheDate) {
  const AsAt& c = GetParam();
  Harness h;
  WriteBooks(h, c.valuation);
  h.Run("INMOVE", kKnownExample);
  // INMOVE has printed its own report by now. Counting its lines here lets the test drop them
  // below, so that lines[0] is the first line INVALUE prints.
  const std::size_t printed_before = h.PrintedLines().size();
  // The keys run out at the totals on the screen.
  h.Run("INVALUE", "A\r" + c.date + "\r");
  const std::vector<std::string> all = h.PrintedLines();
  const std::vector<std::string> lines(all.begin() + printed_before, all.end());
  // The date is typed as DDMMYY and printed with points: "020387" becomes "02.03.87". Today in the
  // harness is 15.03.87.
  const std::string date = c.date.empty() ? "15.03.87"
                                          : c.date.substr(0, 2) + "." +
                                                c.date.substr(2, 2) + "." +
                                                c.date.substr(4, 2);
  // A fatal check, since the rows below are read by index up to 16 and a shorter report must stop
  // the test first.
  ASSERT_GE(lines.size(), 18u);
  // The title has no blanks after the date, so it is compared as a plain string and not through
  // Line, which pads.
  EXPECT_EQ(lines[2], std::string(24, ' ') + "STOCK VALUATION AS AT " + date);
  EXPECT_EQ(lines[4], Line({{1, "Item"},
                            {7, "Description"},
                            {30, "Quantity"},
                            {40, "Unit"},
                            {47, "Cost Value"},
                            {59, "Sell Value"},
                            {71, "Flag"}}));
  EXPECT_EQ(lines[7], Line({{1, "A  HARDWARE"}}));
  // stod skips the blanks in front and stops at the one behind, so "      2.00 " gives 2. Below 5
  // the widget is flagged, even with 0 in stock; at 12 the flag column stays blank.
  const double quantity = std::stod(c.widget_quantity);
  EXPECT_EQ(lines[8], Line({{1, "A2"},
                            {7, "WIDGET"},
                            {28, c.widget_quantity},
                            {40, "EACH"},
                            {47, c.widget_value},
                            {59, c.widget_selling},
                            {71, quantity < 5 ? "BELOW MIN" : ""}}));
  EXPECT_EQ(lines[9], Line({{1, "A3"},
                            {7, "BOLTS"},
                            {28, "     20.00 "},
                            {40, "  DOZE"},
                            {47, "     10.00 "},
                            {59, "     20.00 "},
                            {71, "ABOVE MAX"}}));
  EXPECT_EQ(lines[12], Line({{1, "B  PAINTS"}}));
  EXPECT_EQ(lines[13], Line({{1, "B2"},
                             {7, "PAINT"},
                             {28, "      3.00 "},
                             {47, "     12.00 "},
                             {59, "      0.00 "}}));
  // Bolts and paint add the same 22.00 at cost and 20.00 selling in each case, so standard today
  // gives 20.00 + 22.00 = 42.00 and 30.00 + 20.00 = 50.00.
  EXPECT_EQ(lines[16], Line({{7, "Total of all categories"},
                             {47, c.total_value},
                             {59, c.total_selling}}));
  // The totals are on the screen too.
  EXPECT_EQ(h.Row(22).substr(0, 57),
            Line({{5, "Total"}, {46, c.total_value}}).substr(0, 57));
}

// The 2 widgets left are worth 2 x 10 under standard, 2 x 12 under average, where 12 is (80 + 64)
// / 12, and 2 x 16 under FIFO. The selling value follows the quantity alone: 2 x 15 = 30.00, 12 x
// 15 = 180.00.
INSTANTIATE_TEST_SUITE_P(
    Dates, ValuationProgramTest,
    ::testing::Values(AsAt{"standard", "", "      2.00 ", "     20.00 ",
                           "     42.00 ", "     30.00 ", "     50.00 "},
                      AsAt{"average", "", "      2.00 ", "     24.00 ",
                           "     46.00 ", "     30.00 ", "     50.00 "},
                      AsAt{"fifo", "", "      2.00 ", "     32.00 ",
                           "     54.00 ", "     30.00 ", "     50.00 "},
                      // Before the issue: 12 at 144.00 whatever the method.
                      AsAt{"fifo", "020387", "     12.00 ", "    144.00 ",
                           "    166.00 ", "    180.00 ", "    200.00 "},
                      AsAt{"average", "020387", "     12.00 ", "    144.00 ",
                           "    166.00 ", "    180.00 ", "    200.00 "},
                      // Before the first receipt: none.
                      AsAt{"fifo", "280287", "      0.00 ", "      0.00 ",
                           "     22.00 ", "      0.00 ", "     20.00 "}),
    [](const auto& info) {
      // Google Test needs unique names of letters, digits and underscores. The date tells the
      // three FIFO cases apart: fifoToday, fifoOn020387 and fifoOn280287.
      return std::string(info.param.valuation) +
             (info.param.date.empty() ? "Today" : "On" + info.param.date);
    });

TEST(ValuationProgramTest, OneCategoryAndNothingChanged) {
  Harness h;
  WriteBooks(h, "standard");
  const std::string before = ReadBytes(h.Dir().File("STOCK"));
  h.Run("INVALUE", "CAT:B\r\r E\r");
  const std::vector<std::string> lines = h.PrintedLines();
  ASSERT_GE(lines.size(), 12u);
  EXPECT_EQ(lines[7], Line({{1, "B  PAINTS"}}));
  EXPECT_EQ(lines[11], Line({{7, "Total of the category"},
                             {47, "     12.00 "},
                             {59, "      0.00 "}}));
  EXPECT_EQ(ReadBytes(h.Dir().File("STOCK")), before);
  // A category code in lower case, or unknown, is refused.
  Harness refused;
  WriteBooks(refused, "standard");
  refused.Run("INVALUE", "Cat:B\rCAT:Z\r");
  // One bell for each refused code; with neither accepted, no valuation is printed.
  EXPECT_EQ(refused.Bells(), 2);
  EXPECT_TRUE(refused.PrintedLines().empty());
}

}  // namespace
}  // namespace books::testing
