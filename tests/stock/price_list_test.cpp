// The VAT rate table and the price lists INPRICE and INAGENT.
#include <gtest/gtest.h>

#include <filesystem>

#include "stock/vat_rates.h"
#include "storage/file_system.h"
#include "tests/kit/harness.h"
#include "tests/stock/stock_fixture.h"

namespace books::testing {
namespace {

// The percentages are compared exactly after the trip through VatRateText and ParseVatRates, so
// the text form may not round any of the standard rates.
TEST(VatRatesTest, TheStandardTableReadsBackAsWritten) {
  const VatRateTable standard = StandardVatRates();
  const Outcome<VatRateTable> back = ParseVatRates(VatRateText(standard));
  // A fatal check, because the loop below calls value(), which needs a table that was read.
  ASSERT_TRUE(back.ok()) << back.reason();
  for (int i = 0; i < kVatCodeCount; ++i) {
    EXPECT_EQ(back.value().rates[i].percent, standard.rates[i].percent);
    EXPECT_EQ(back.value().rates[i].name, standard.rates[i].name);
  }
  EXPECT_EQ(standard.Rate("1").percent, 20);
  // 44.95 at 20 percent is 44.95 x 1.20 = 53.94. The tolerance is there because neither amount has
  // an exact binary form; at a rate of 0 the price must come back unchanged, so the next check is
  // exact.
  EXPECT_NEAR(standard.WithVat(44.95, "1"), 53.94, 1e-9);
  EXPECT_EQ(standard.WithVat(10, "3"), 10);
  // A damaged record's code has no rate rather than some other code's.
  EXPECT_EQ(standard.Rate("7").percent, 0);
  // A blank code still gets a name, so a caller can print the result of Rate without testing the
  // code first.
  EXPECT_EQ(standard.Rate(" ").name, "no VAT code");
}

TEST(VatRatesTest, RefusesATableThatDoesNotSayEachRateOnce) {
  // Codes 2 to 6 are given here once each, so every case turns only on what it puts in front of
  // them.
  const std::string rest =
      "2 5 Reduced\n3 0 Zero\n4 0 Exempt\n5 0 Out\n6 0 None\n";
  struct Case {
    std::string text;
    std::string reason;
  } cases[] = {
      {"1 17.5 Standard\n" + rest, ""},
      {"# rates\n\n1 17.50 Standard\n" + rest, ""},
      {"7 20 Standard\n" + rest,
       "VATRATES line 1: the VAT code must be 1 to 6"},
      {"1 20 Standard\n1 15 Old\n" + rest,
       "VATRATES line 2: VAT code 1 is given twice"},
      {"1 20.005 Standard\n" + rest, "VATRATES line 1: the rate must be"},
      {"1 101 Standard\n" + rest, "VATRATES line 1: the rate must be"},
      {"1 -5 Standard\n" + rest, "VATRATES line 1: the rate must be"},
      {"1 20\n" + rest, "VATRATES line 1: VAT code 1 needs a name"},
      {rest, "VATRATES: VAT code 1 is missing"},
  };
  for (const Case& c : cases) {
    const Outcome<VatRateTable> table = ParseVatRates(c.text);
    if (c.reason.empty()) {
      ASSERT_TRUE(table.ok()) << c.text << table.reason();
      // Both accepted spellings, 17.5 and 17.50, must give the same number. It has an exact binary
      // form, so no tolerance is needed.
      EXPECT_EQ(table.value().Rate("1").percent, 17.5);
    } else {
      EXPECT_FALSE(table.ok()) << c.text;
      // Only the beginning is compared, so a case need not repeat the whole message.
      EXPECT_EQ(table.reason().substr(0, c.reason.size()), c.reason);
    }
  }
}

// Builds an expected print line of 80 columns. Columns count from 1 as on paper, so {38, "EACH"}
// fills indexes 37 to 40. Each text overwrites as many blanks as it is long, which keeps the width
// at 80 as long as it ends by column 80.
std::string Line(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string line(80, ' ');
  for (const auto& [column, text] : parts)
    line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  return line;
}

void WriteBooks(Harness& h, char option_49) {
  std::string options(49, 'Y');
  // The 49th option sits at index 48. The INPRICE test passes N and the INAGENT test passes 1,
  // which brings in the agent price.
  options[48] = option_49;
  h.session.installation_options = options;
  ItemValues widget;
  widget.description = "WIDGET";
  widget.selling_price = 10;
  widget.field_7 = 8;  // the agent price under agent pricing
  widget.vat_code = "2";
  widget.unit_code = 1;
  ItemValues food;
  food.description = "BREAD";
  food.selling_price = 1.25;
  food.vat_code = "3";
  WriteStockFixture(h, {{"A", 4, "HARDWARE", {{2, widget}, {4, food}}},
                        {"B", 2, "EMPTY", {}}});
}

TEST(PriceListTest, PricesWithAndWithoutTheCompanysVat) {
  Harness h;
  WriteBooks(h, 'N');
  // The company keeps its own rates: 17.50 standard, 8.00 reduced.
  WriteBytes(h.Dir().File("VATRATES"),
             "1 17.50 Standard\n2 8 Reduced\n3 0 Zero\n4 0 Exempt\n"
             "5 0 Outside\n6 0 Spare\n");
  h.Run("INPRICE", "A\rE\r");
  const std::vector<std::string> lines = h.PrintedLines();
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines[2], std::string(34, ' ') + "PRICE LIST");
  EXPECT_EQ(lines[4], Line({{1, "Item  Description"},
                            {38, "Unit"},
                            {45, "V"},
                            {53, "Price"},
                            {66, "Price"}}));
  EXPECT_EQ(lines[5], Line({{1, "Code"},
                            {45, "C"},
                            {52, "ex VAT"},
                            {64, "inc VAT"},
                            {73, "VAT"}}));
  EXPECT_EQ(lines[8], std::string(35, ' ') + "HARDWARE");
  // The widget has VAT code 2, so 10.00 becomes 10.80 at the company's 8 percent. The standard
  // table's 5 percent would give 10.50, so this line shows that VATRATES was read.
  EXPECT_EQ(lines[10], Line({{1, "A2"},
                             {7, "WIDGET"},
                             {38, "EACH"},
                             {45, "2"},
                             {48, "     10.00"},
                             {61, "     10.80"},
                             {73, " 8.00%"}}));
  // BREAD has no unit code, so its unit column stays blank, and at a rate of 0 both prices are the
  // same.
  EXPECT_EQ(lines[11], Line({{1, "A4"},
                             {7, "BREAD"},
                             {45, "3"},
                             {48, "      1.25"},
                             {61, "      1.25"},
                             {73, " 0.00%"}}));
  // The empty category prints nothing; the key to the codes follows.
  EXPECT_EQ(lines[13],
            Line({{1, "VAT code 1"}, {13, " 17.50%"}, {22, "Standard"}}));
  EXPECT_EQ(lines[18],
            Line({{1, "VAT code 6"}, {13, "  0.00%"}, {22, "Spare"}}));
}

TEST(PriceListTest, AgentPricingListsTheAgentPriceToo) {
  Harness h;
  WriteBooks(h, '1');
  // A company made before the table has none: the standard rates.
  h.Run("INAGENT", "CAT:A\rE\r");
  const std::vector<std::string> lines = h.PrintedLines();
  ASSERT_GE(lines.size(), 12u);
  EXPECT_EQ(lines[2], std::string(28, ' ') + "DRIVER/AGENT PRICE LIST");
  // Both sides are cut at index 44, so only column 45 onwards is compared: the VAT code and the
  // two pairs of prices.
  EXPECT_EQ(lines[5].substr(44), Line({{45, "C"},
                                       {49, "ex VAT"},
                                       {57, "inc VAT"},
                                       {66, "ex VAT"},
                                       {74, "inc VAT"}})
                                     .substr(44));
  // At the standard 5 percent for code 2, the selling price 10.00 becomes 10.50 and the agent
  // price 8.00, kept in field_7, becomes 8.40.
  EXPECT_EQ(lines[10].substr(44), Line({{45, "2"},
                                        {47, "   10.00"},
                                        {56, "   10.50"},
                                        {65, "   8.00"},
                                        {73, "    8.40"}})
                                      .substr(44));
  // Falling back on the standard rates must not leave a new VATRATES file in the company's folder.
  EXPECT_FALSE(std::filesystem::exists(h.Dir().File("VATRATES")));
}

}  // namespace
}  // namespace books::testing
