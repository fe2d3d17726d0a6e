/*
 * Drives the stock item program, INITEM, with typed keys and checks the screen, the bells and the
 * bytes left in the STOCK file. Each test writes a small stock file, runs the program on category
 * A and an item number, and then plays its own keys. Changes reach the file only when the item is
 * ended with E or D, so tests of the screen leave those out and tests of storage add them. The
 * option text decides both the fields shown and the record's layout, so the two must agree in each
 * test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "stock/stock_file.h"
#include "tests/kit/harness.h"
#include "tests/stock/stock_fixture.h"

namespace books::testing {
namespace {

// Options 5, 47 and 49 in a text of 49 options.
std::string Options(const std::string& o5, const std::string& o47,
                    const std::string& o49) {
  // Options are numbered from 1 and the text from 0, so option 5 is at index 4, 47 at 46 and 49 at
  // 48. Each argument must hold at least one character, as only its first is used.
  std::string text(49, 'Y');
  text[4] = o5[0];
  text[46] = o47[0];
  text[48] = o49[0];
  return text;
}

// Option 47 chooses what fields 4 and 5 hold and how many decimals the cost price has; option 49
// set to "1" turns field 7 into the agent price.
const std::string kUnitLayout = Options("Y", "Y", "Y");
// The one text here that goes with the supplier layout. AmendA2 recognises it by comparing the
// whole text, so another text with that layout would need a change there.
const std::string kSupplierLayout = Options("Y", "N", "Y");
const std::string kFourDecimals = Options("Y", "1", "Y");
const std::string kAgentPricing = Options("Y", "Y", "1");

// The common starting item. Its stock limits and current stock are left at their defaults, so a
// test that needs limits sets them itself.
ItemValues Widget() {
  ItemValues item;
  item.description = "WIDGET";
  item.category = "W";
  item.supplier_1 = 1;
  item.unit_code = 2;
  item.unit_value = 1.5f;
  item.cost_price = 7.5;
  item.selling_price = 10;
  item.vat_code = "1";
  item.location = "BIN4";
  item.grn_reference = "G123";
  item.grn_date = 880101;
  item.issue_reference = "I9";
  item.lead_time = 14;
  // The two spare fields have no place on the screen; they carry odd values so that a save that
  // loses them is noticed.
  item.spare_107 = 7;
  item.spare_109 = -2;
  return item;
}

// Category A: title, the item under test at A2 (record 5), a free A3;
// category B: title and one item.
std::vector<CategoryValues> Fixture(const ItemValues& item) {
  // Category A has three records and B has two, so A4 and B3 lie just past the ends and serve as
  // refused item numbers.
  ItemValues paint;
  paint.description = "RED PAINT";
  return {{"A", 3, "HARDWARE", {{2, item}}}, {"B", 2, "PAINTS", {{2, paint}}}};
}

// Records count from 1 and are 128 bytes long, so A2 starts at byte (5 - 1) * 128 = 512.
constexpr long kItemRecord = 5;

// What a run leaves behind: the program's result, the stored record and the number of bells.
struct Amended {
  SessionResult result;
  StockItem item;  // record 5 as stored after the run
  long bells;
};

// Writes the fixture, opens item A2 and plays `keys` from the field number prompt on. The harness
// is the caller's, so the screen and the log can still be looked at afterwards.
Amended AmendA2(Harness& h, const std::string& options, const ItemValues& item,
                const std::string& keys) {
  h.session.installation_options = options;
  StockOptions stock_options;
  // The records must be written, and later decoded, in the layout the program takes from the
  // options; otherwise the bytes would be read as other fields.
  stock_options.unit_layout = options != kSupplierLayout;
  ItemValues stored = item;
  WriteStockFixture(h, Fixture(stored), stock_options.unit_layout);
  Amended amended;
  amended.result = h.Run("INITEM", "A\rA2\r" + keys);
  // Read back from the disk, not from the program: without a closing E the item here is still the
  // one the fixture wrote.
  const std::string record =
      Record(ReadBytes(h.Dir().File("STOCK")), kItemRecord);
  amended.item = DecodeItem(
      std::vector<std::uint8_t>(record.begin(), record.end()), stock_options);
  amended.bells = h.Bells();
  return amended;
}

// ---- The item shown -------------------------------------------------------

TEST(ItemAmendScreenTest, ItemShownInTheUnitLayout) {
  // The values are chosen to fill as many rows as possible: the limits are 2 and 50, and the stock
  // of -3 shows its sign after the amount.
  Harness h;
  ItemValues item = Widget();
  item.minimum_stock = 2;
  item.field_7 = 50;
  item.current_stock = -3;  // below the minimum: the marker shows
  AmendA2(h, kFourDecimals, item, "");
  const std::vector<std::string> expected = {
      "    1.  DESCRIPTION         WIDGET",
      "    2.  CATEGORY            W",
      "    3.  SUPPLIER 1          1               ACME SUPPLIES",
      "    4.  UNIT WEIGHT               1.50",
      "    5.  [ UNUSED ]          *",
      "    6.  MIN. STOCK                2.00",
      "    7.  MAX. STOCK               50.00",
      "    8.  CURRENT STOCK             3.00-     <<<",
      "    9.  LEAD TIME(DAYS)     14",
      "    10. UNIT CODE           2              BOX, 12",
      "    11. COST PRICE              7.5000",
      "    12. SELLING PRICE          10.0000",
      "    13. VAT CODE            1",
      "    14. LOCATION            BIN4",
      "    15. LAST G.R.N. REF     G123                    16. G.R.N. DATE     "
      "01.01.88",
      "    17. LAST ISSUE  REF     I9                      18. ISSUE  DATE",
  };
  // Sixteen rows hold the eighteen fields, since 16 and 18 stand to the right of 15 and 17.
  // Padding to 80 also proves that nothing else is left on the row.
  for (int row = 7; row <= 22; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(h.Row(row),
              Padded(expected[static_cast<std::size_t>(row - 7)], 80));
  }
  // Column 45, index 44, is where the marker starts: its three cells have scheme R, and the cell
  // after it is back to N.
  EXPECT_EQ(h.Schemes(14).substr(44, 4), "RRRN");
  EXPECT_EQ(h.Bells(), 1);  // the marker's
  EXPECT_EQ(h.Row(6).substr(29, 23), "Stock Item Number A2   ");
  EXPECT_EQ(h.Row(23).substr(33, 12), "Field No. __");
}

// For fields 1 to 15 the screen row is the field number plus 6, so field 4 is on row 10 and field
// 11 on row 17.
TEST(ItemAmendScreenTest, FieldsThatDependOnTheOptions) {
  ItemValues item = Widget();
  item.supplier_2 = 3;
  // The same stored number is the maximum stock or the agent price, depending on option 49; here
  // it must show as 12.00 under the second name.
  item.field_7 = 12;
  struct Case {
    const char* name;
    std::string options;
    int row;
    std::string shown;
  } cases[] = {
      {"supplier 2", kSupplierLayout, 10,
       "    4.  SUPPLIER 2          3               BOLT & NUT CO"},
      {"supplier 3 none", kSupplierLayout, 11, "    5.  SUPPLIER 3          0"},
      {"number of units", kUnitLayout, 10,
       "    4.  UNITS                     1.50"},
      {"agent price", kAgentPricing, 13,
       "    7.  AGENT PRICE              12.00"},
      {"two-decimal prices", kUnitLayout, 17,
       "    11. COST PRICE                7.50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh harness for each case, so a row cannot pass on what an earlier case had drawn.
    Harness h;
    AmendA2(h, c.options, item, "");
    EXPECT_EQ(h.Row(c.row), Padded(c.shown, 80));
  }
}

TEST(ItemAmendScreenTest, CheckedNameLeavesNothingOfTheOneShownBefore) {
  // Unit 2 "BOX, 12" is shown from column 44 after its one-digit code; the
  // checked name goes to column 45.
  Harness h;
  // "BOX, 12" fills columns 44 to 50 and "EACH" only 45 to 48. Writing the new name without
  // clearing the old one would leave the B in front and the 12 behind.
  AmendA2(h, kUnitLayout, Widget(), "10\r1\r");
  EXPECT_EQ(h.Row(16), Padded("    10. UNIT CODE           1" +
                                  std::string(15, ' ') + "EACH",
                              80));
  // Supplier 12 is shown from column 46 after its two-digit code.
  Harness s;
  s.session.installation_options = kUnitLayout;
  ItemValues item = Widget();
  item.supplier_1 = 12;
  // Done by hand because the longer supplier list must go in after the fixture and before the run,
  // and AmendA2 leaves no gap between the two.
  WriteStockFixture(s, Fixture(item));
  // Supplier codes count from 1, so code 12 is entry 11. Its name is 30 letters long, to leave
  // plenty behind if the old name is not cleared.
  std::vector<std::string> names(12, "SUPPLIER");
  names[0] = "ACME SUPPLIES";
  names[11] = std::string(30, 'Z');
  WriteSuppliers(s, names, 12);
  // Field 3 is answered with supplier 1, whose code and name are both shorter than those on the
  // screen.
  s.Run("INITEM", "A\rA2\r3\r1\r");
  EXPECT_EQ(s.Row(9), Padded("    3.  SUPPLIER 1          1" +
                                 std::string(15, ' ') + "ACME SUPPLIES",
                             80));
}

// Four kinds of field are tried: text, VAT code, supplier and date. The VAT code is emptied by
// typing a letter and taking it back, the others by Esc.
TEST(ItemAmendScreenTest, ValueKeptByEnterAfterEscIsShownAgain) {
  // Esc (or Backspace back to nothing) and then Enter keeps the stored
  // value: the screen must show it, not the blanked field.
  const std::string keys = "1\r\x1b\r13\rx\b\r3\r\x1b\r16\r\x1b\r";
  Harness h;
  AmendA2(h, kUnitLayout, Widget(), keys);
  EXPECT_EQ(h.Row(7).substr(0, 34), "    1.  DESCRIPTION         WIDGET");
  EXPECT_EQ(h.Row(9).substr(0, 29), "    3.  SUPPLIER 1          1");
  EXPECT_EQ(h.Row(19).substr(0, 29), "    13. VAT CODE            1");
  EXPECT_EQ(h.Row(21).substr(52), "16. G.R.N. DATE     01.01.88");
  // A second run with the same keys and a closing E shows that the stored value was really kept
  // and not just drawn again.
  Harness saved;
  saved.session.installation_options = kUnitLayout;
  WriteStockFixture(saved, Fixture(Widget()));
  const std::string before = ReadBytes(saved.Dir().File("STOCK"));
  saved.Run("INITEM", "A\rA2\r" + keys + "E\r");
  EXPECT_EQ(ReadBytes(saved.Dir().File("STOCK")), before);
}

// With option 5 set to N the heading speaks of products, but the item number prompt keeps its
// wording.
TEST(ItemAmendScreenTest, ProductWordingTitles) {
  Harness h;
  AmendA2(h, Options("N", "Y", "Y"), Widget(), "");
  EXPECT_EQ(h.Row(5).substr(27, 24), "PRODUCT FILE MAINTENANCE");
  EXPECT_EQ(h.Row(6).substr(29, 18), "Stock Item Number ");
}

// ---- The prompts ----------------------------------------------------------

TEST(ItemAmendPromptTest, ItemNumbersRefusedInPlace) {
  // Each of the four answers rings once: A4 and B3 are past their categories, AB2 names no item of
  // the fixture, and a2 shows that small letters are not accepted.
  Harness h;
  h.session.installation_options = kUnitLayout;
  WriteStockFixture(h, Fixture(Widget()));
  h.Run("INITEM", "A\rA4\rAB2\ra2\rB3\r");
  EXPECT_EQ(h.Bells(), 4);
  EXPECT_EQ(h.Row(6).substr(29, 23), "Stock Item Number _____");
  // The first field row is still blank, so no refused number brought an item to the screen.
  EXPECT_EQ(h.Row(7), std::string(80, ' '));
}

// Letter Q is typed without Enter and so stays visible in the open field; where it appears tells
// which field the keys before it selected.
TEST(ItemAmendPromptTest, FieldNumberAnswers) {
  struct Case {
    const char* name;
    std::string item;  // the stock item number
    std::string keys;
    // The walk from 14 takes three Enters: one selects the field, one keeps its value, and one at
    // the empty prompt moves on to 15. After 18 there is nowhere to go, so each further empty
    // answer rings.
    int bells;
    int typed_row, typed_column;  // where "Q" went, 0 if nowhere
  } cases[] = {
      {"empty answer selects field 1", "A2", "\rQ", 0, 7, 29},
      {"empty answers walk on", "A2", "14\r\r\rQ", 0, 21, 29},
      {"field 16 is typed beside 15", "A2", "16\rQ", 0, 21, 73},
      {"after field 18 an empty answer rings", "A2", "18\r\r\r\r", 2, 0, 0},
      {"0, 19, 1A and small d ring", "A2", "0\r19\r1A\rd\r", 4, 0, 0},
      {"title record: field 1 only", "A1", "\r\r\r2\r", 2, 0, 0},
      {"title record: field 1 by number", "A1", "1\rQ", 0, 7, 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    h.session.installation_options = kUnitLayout;
    WriteStockFixture(h, Fixture(Widget()));
    h.Run("INITEM", "A\r" + c.item + "\r" + c.keys);
    EXPECT_EQ(h.Bells(), c.bells);
    // Rows that end at the field number prompt have no open field to look at; their bells are the
    // whole check.
    if (c.typed_row != 0) {
      // The cases count columns from 1 and the string from 0. The underscore is the next, still
      // empty, place of the field.
      EXPECT_EQ(h.Row(c.typed_row)
                    .substr(static_cast<std::size_t>(c.typed_column - 1), 2),
                "Q_");
    }
  }
}

// ---- The rules of the fields ----------------------------------------------

struct RuleCase {
  // One rule of one field: the state of the item before, the keys, and what must be rung and
  // stored.
  const char* name;
  std::string options;
  // Changes the Widget before it is written; null leaves it as it is.
  std::function<void(ItemValues&)> before;
  std::string keys;  // field number, answers; the item is then saved
  // Counts the whole run, including a ring from the stock marker when the item is first shown.
  long bells;
  // Called without a test for null, unlike `before`, so every row must supply one.
  std::function<void(const StockItem&)> check;
};

// Prints a failing row by its name; the functions in it have no readable form.
void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.name; }

class ItemFieldRuleTest : public ::testing::TestWithParam<RuleCase> {};

// The closing E is added here, so a row's keys must finish at the field number prompt. If a field
// were still open, the E would be taken as its answer and nothing would be saved.
TEST_P(ItemFieldRuleTest, AnswersAreCheckedAndStored) {
  const RuleCase& c = GetParam();
  ItemValues item = Widget();
  if (c.before) c.before(item);
  Harness h;
  const Amended amended = AmendA2(h, c.options, item, c.keys + "E\r");
  EXPECT_EQ(amended.bells, c.bells);
  c.check(amended.item);
}

// These helpers return a check that holds its own copy of the expected value, since it runs long
// after the helper has returned.
auto Minimum(double x) {
  return [x](const StockItem& i) { EXPECT_DOUBLE_EQ(i.minimum_stock, x); };
}
auto Field7(double x) {
  return [x](const StockItem& i) { EXPECT_DOUBLE_EQ(i.field_7, x); };
}
auto Cost(double x) {
  return [x](const StockItem& i) { EXPECT_DOUBLE_EQ(i.cost_price, x); };
}
auto Selling(double x) {
  return [x](const StockItem& i) { EXPECT_DOUBLE_EQ(i.selling_price, x); };
}
auto Supplier1(int x) {
  return [x](const StockItem& i) { EXPECT_EQ(i.supplier_1, x); };
}
// For the text fields; the expected string must include the padding wherever the stored text has
// it.
auto TextAt(ItemText field, std::string x) {
  return [field, x](const StockItem& i) { EXPECT_EQ(i.Text(field), x); };
}

// In the keys a refused answer is followed directly by the next try, without the field number,
// because the field stays open. "6, 10, 9.99" is thus one visit to field 6 with one ring.
INSTANTIATE_TEST_SUITE_P(
    Rules, ItemFieldRuleTest,
    ::testing::Values(
        RuleCase{"minimum equal to maximum refused", kUnitLayout,
                 [](ItemValues& i) {
                   i.field_7 = 10;
                   // Keeps the stock inside the limits before and after the change; outside them
                   // the marker would ring as well and spoil the count.
                   i.current_stock = 10;
                 },
                 "6\r10\r9.99\r", 1, Minimum(9.99)},
        RuleCase{"maximum equal to minimum refused", kUnitLayout,
                 [](ItemValues& i) {
                   // The mirror of the row above: with a minimum of 10 the maximum 10 is refused
                   // and 10.01 taken, so the limits may never be equal.
                   i.minimum_stock = 10;
                   i.current_stock = 10;
                 },
                 "7\r10\r10.01\r", 1, Field7(10.01)},
        RuleCase{"any minimum with maximum 0", kUnitLayout,
                 [](ItemValues& i) { i.current_stock = 1000; }, "6\r500\r", 0,
                 Minimum(500)},
        RuleCase{"any maximum with minimum 0", kUnitLayout, nullptr, "7\r.01\r",
                 0, Field7(0.01)},
        RuleCase{"negative minimum against maximum by magnitude", kUnitLayout,
                 [](ItemValues& i) {
                   // The sign is left out of the comparison: -10 counts as 10, which is not below
                   // the maximum of 10, while -9 counts as 9 and is stored with its sign.
                   i.field_7 = 10;
                   i.current_stock = 5;
                 },
                 "6\r-10\r-9\r", 1, Minimum(-9)},
        RuleCase{"selling price limits", kUnitLayout, nullptr,
                 "12\r-0.01\r99999.01\r99999\r", 2, Selling(99999)},
        RuleCase{"selling price 0", kUnitLayout, nullptr, "12\r0\r", 0,
                 Selling(0)},
        RuleCase{"cost price limit in two decimals", kUnitLayout, nullptr,
                 "11\r99999\r99998.99\r", 1, Cost(99998.99)},
        RuleCase{"negative cost in two decimals", kUnitLayout, nullptr,
                 "11\r-5\r", 0, Cost(-5)},
        RuleCase{"cost in four decimals", kFourDecimals, nullptr,
                 "11\r12.5\r-1\r12.50\r", 2, Cost(12.5)},
        RuleCase{"cost with four decimals typed", kFourDecimals, nullptr,
                 "11\r3.1416\r", 0, Cost(3.1416)},
        RuleCase{"selling price in two decimals under four", kFourDecimals,
                 nullptr, "12\r1.2345\r1.23\r", 1, Selling(1.23)},
        RuleCase{"VAT codes", kUnitLayout, nullptr, "13\r0\r7\rA\r6\r", 3,
                 TextAt(kVatCode, "6")},
        RuleCase{"after a refusal Enter rings", kUnitLayout, nullptr,
                 "13\r9\r\r2\r", 2, TextAt(kVatCode, "2")},
        RuleCase{"Enter keeps the field", kUnitLayout, nullptr, "1\r\r", 0,
                 TextAt(kDescription, Padded("WIDGET", 30))},
        RuleCase{"description as typed", kUnitLayout, nullptr,
                 "1\r  NEW, \"NAME\"\r", 0,
                 TextAt(kDescription, Padded("  NEW, \"NAME\"", 30))},
        RuleCase{"references and location", kUnitLayout, nullptr,
                 "14\rB 12\r15\rGRN999\r17\rISS1\r2\rz\r", 0,
                 [](const StockItem& i) {
                   // The blank inside the text is kept as typed.
                   EXPECT_EQ(i.Text(kLocation), "B 12");
                   EXPECT_EQ(i.Text(kGrnReference), "GRN999");
                   // The stored reference is six characters wide, so a shorter one comes back with
                   // blanks behind it; GRN999 fills the width exactly.
                   EXPECT_EQ(i.Text(kIssueReference), "ISS1  ");
                   // The category field takes a small letter as it stands, although the item
                   // number prompt refuses one.
                   EXPECT_EQ(i.Text(kCategoryField), "z");
                 }},
        RuleCase{"lead time digits only", kUnitLayout, nullptr,
                 "9\r12a\r-1\r0045\r", 2,
                 [](const StockItem& i) { EXPECT_EQ(i.lead_time, 45); }},
        RuleCase{"unit codes", kUnitLayout, nullptr, "10\r0\r31\r5\r04\r", 3,
                 [](const StockItem& i) { EXPECT_EQ(i.unit_code, 4); }},
        RuleCase{"supplier codes", kUnitLayout, nullptr, "3\r4\r2\rx\r3\r", 3,
                 Supplier1(3)},
        RuleCase{"supplier code 0 is none", kUnitLayout, nullptr, "3\r0\r", 0,
                 Supplier1(0)},
        RuleCase{"C keeps the supplier code", kUnitLayout, nullptr, "3\rC\r", 0,
                 Supplier1(1)},
        RuleCase{"C keeps it after a successful check too", kUnitLayout,
                 nullptr, "3\r3\r3\rC\r", 0, Supplier1(3)},
        RuleCase{
            "suppliers 2 and 3", kSupplierLayout, nullptr, "4\r3\r5\r2\r1\r", 1,
            [](const StockItem& i) {
              // Field 5 is first answered with 2, which rings, and then with 1; field 4 takes 3 at
              // once.
              EXPECT_EQ(i.supplier_2, 3);
              EXPECT_EQ(i.supplier_3, 1);
            }},
        RuleCase{
            "unit value", kUnitLayout, nullptr, "4\r2.5\r2.50\r", 1,
            [](const StockItem& i) { EXPECT_FLOAT_EQ(i.unit_value, 2.5f); }},
        RuleCase{
            "field 5 takes nothing in the unit layout", kUnitLayout, nullptr,
            "5\rX\r", 1,
            [](const StockItem& i) { EXPECT_FLOAT_EQ(i.unit_value, 1.5f); }},
        RuleCase{
            "date typed, a wrong one asked again in place", kUnitLayout,
            nullptr, "16\r310487\r150387\r", 1,
            [](const StockItem& i) { EXPECT_FLOAT_EQ(i.grn_date, 870315); }},
        RuleCase{
            "R gives today", kUnitLayout, nullptr, "18\rR\r", 0,
            [](const StockItem& i) { EXPECT_FLOAT_EQ(i.issue_date, 870315); }},
        RuleCase{
            "E is refused at a date", kUnitLayout, nullptr, "16\rE\r\r010288\r",
            2, [](const StockItem& i) { EXPECT_FLOAT_EQ(i.grn_date, 880201); }},
        RuleCase{"Enter after a wrong date gives the previous date",
                 kUnitLayout, nullptr, "18\r120688\r16\r999999\r\r", 1,
                 [](const StockItem& i) {
                   // The date offered is the last one entered in the run, 12.06.88 from field 18,
                   // and not the 01.01.88 stored in field 16 itself.
                   EXPECT_FLOAT_EQ(i.grn_date, 880612);
                   EXPECT_FLOAT_EQ(i.issue_date, 880612);
                 }},
        RuleCase{
            "current stock outside the limits rings", kUnitLayout,
            [](ItemValues& i) {
              // A ring here is a warning and not a refusal: 5, 25 and -1 each ring but are taken,
              // so the next key can be a field number again. Only the last amount, 15, is within
              // 10 to 20 and silent.
              i.minimum_stock = 10;
              i.field_7 = 20;
              i.current_stock = 15;
            },
            "8\r5\r8\r25\r8\r-1\r8\r15\r", 3,
            [](const StockItem& i) { EXPECT_DOUBLE_EQ(i.current_stock, 15); }},
        RuleCase{"limits of 0 never mark", kUnitLayout, nullptr,
                 "8\r-5\r8\r99999\r", 0,
                 [](const StockItem&
                        i) { EXPECT_DOUBLE_EQ(i.current_stock, 99999); }}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in these names and wants each to be
      // unique. Two rows whose names differ only in punctuation would therefore clash.
      std::string name;
      for (char ch : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

// A field's refusal on the help line and its F1 window come from the same
// words, with the limits that hold for the item as it stands.
TEST(ItemFieldWordsTest, RefusalAndHelpSayTheSame) {
  // The character the harness's keys use for F1; the date test below writes the same one as \x11.
  const std::string f1(1, static_cast<char>(17));
  const struct {
    const char* name;
    std::string options;
    std::function<void(ItemValues&)> before;
    std::string keys;  // after A2: the field and a refused answer
    std::string refusal;
    std::string title;
  } cases[] = {
      {"minimum below field 7", kUnitLayout,
       [](ItemValues& i) { i.field_7 = 10; }, "6\r10\r",
       "Minimum stock: an amount such as 12 or 12.50, below 10.00 (field 7)",
       "Field 6: Minimum stock"},
      {"agent price above the minimum", kAgentPricing,
       [](ItemValues& i) { i.minimum_stock = 4; }, "7\r4\r",
       "Agent price: an amount such as 12 or 12.50, above the minimum stock "
       "4.00",
       "Field 7: Agent price"},
      {"cost under two decimals", kUnitLayout, nullptr, "11\r99999\r",
       "Cost price: an amount below 99999, two decimals",
       "Field 11: Cost price"},
      {"cost under four decimals", kFourDecimals, nullptr, "11\r-1\r",
       "Cost price: an amount of at most 99999.9999, four decimals (or two), "
       "not negative",
       "Field 11: Cost price"},
      {"selling price", kUnitLayout, nullptr, "12\r-1\r",
       "Selling price: an amount from 0 to 99999, two decimals",
       "Field 12: Selling price"},
      {"Enter after a refusal", kUnitLayout, nullptr, "13\r7\r\r",
       "A valid answer is needed now: VAT code: one digit from 1 to 6",
       "Field 13: VAT code"},
      {"unit code", kUnitLayout, nullptr, "10\r31\r",
       "Unit code: a unit number from 1 to 30 that is not UNUSED",
       "Field 10: Unit code"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ItemValues item = Widget();
    if (c.before) c.before(item);
    Harness h;
    // F1 follows the refusal directly, while the field is still open, so help and refusal speak of
    // the same state of the item.
    AmendA2(h, c.options, item, c.keys + f1);
    const std::vector<std::string> hints = h.LogEvents("hint ");
    // Stops the test here, because taking the last element of an empty list is undefined.
    ASSERT_FALSE(hints.empty());
    // Only the last hint is compared, as earlier prompts may have left hints of their own in the
    // log.
    EXPECT_EQ(hints.back(), "hint " + c.refusal);
    std::string window;
    for (int row = 1; row <= 25; ++row) window += h.Row(row) + "\n";
    EXPECT_NE(window.find(c.title), std::string::npos) << window;
    // The words after the field's name, as far as the window's first line
    // holds them.
    const std::string takes = c.refusal.substr(c.refusal.rfind(": ") + 2);
    // The first letter is left out, so the window may write it as a capital, and 20 characters are
    // few enough to stand on one line. For the VAT code the text looked for is "ne digit from 1 to
    // 6".
    EXPECT_NE(window.find(takes.substr(1, 20)), std::string::npos) << window;
  }
}

// A stock date is left only by a date: its help offers R, not E or C.
TEST(ItemFieldWordsTest, DateHelpOffersOnlyWhatTheFieldTakes) {
  // No answer is given to field 16 before F1, so this is the field's ordinary help and not the one
  // after a refusal.
  Harness h;
  AmendA2(h, kUnitLayout, Widget(), "16\r" + std::string(1, '\x11'));
  std::string window;
  for (int row = 1; row <= 25; ++row) window += h.Row(row) + "\n";
  EXPECT_NE(window.find("Field 16: Date"), std::string::npos) << window;
  EXPECT_NE(window.find("R         takes today's date"), std::string::npos);
  // E is refused at a date, as the rule rows above show, so offering it would mislead the
  // operator.
  EXPECT_EQ(window.find("E         ends or backs out"), std::string::npos);
  EXPECT_EQ(window.find("C         cancels"), std::string::npos);
}

// Only a minimum is set, and the stock of 15 starts above it. Typing 5 brings the marker up, and
// 12 takes it away again.
TEST(ItemAmendMarkerTest, MarkerShowsAndClears) {
  Harness h;
  ItemValues item = Widget();
  item.minimum_stock = 10;
  item.current_stock = 15;
  AmendA2(h, kUnitLayout, item, "8\r5\r");
  EXPECT_EQ(h.Row(14).substr(28, 20), "      5.00      <<< ");
  EXPECT_EQ(h.Schemes(14).substr(44, 4), "RRRN");
  Harness cleared;
  AmendA2(cleared, kUnitLayout, item, "8\r5\r8\r12\r");
  // The blanks after the amount are part of the check: the three cells of the marker must be
  // overwritten, not just left out of the new text.
  EXPECT_EQ(cleared.Row(14).substr(28, 20), "     12.00          ");
}

// ---- What reaches the file ------------------------------------------------

TEST(ItemEndTest, CancelLeavesTheFileExactlyAsItWas) {
  // The first run changes a text, two amounts and a date before it cancels; the second cancels at
  // once. Neither may write anything, so every change has to be held back until the item is ended.
  for (const std::string& keys :
       {std::string("1\rCHANGED\r6\r5\r8\r9\r16\r010188\rC\r"),
        std::string("C\r")}) {
    Harness h;
    h.session.installation_options = kUnitLayout;
    WriteStockFixture(h, Fixture(Widget()));
    const std::string before = ReadBytes(h.Dir().File("STOCK"));
    h.Run("INITEM", "A\rA2\r" + keys);
    EXPECT_EQ(ReadBytes(h.Dir().File("STOCK")), before);
    // Back at the item number prompt, the screen drawn afresh.
    EXPECT_EQ(h.Row(7), std::string(80, ' '));
  }
}

// Reading and writing must be exact opposites in both layouts, also for the parts of the record
// that are not on the screen. A byte lost there would damage an item that was only looked at and
// saved.
TEST(ItemEndTest, SavingAnUnchangedItemWritesTheSameBytes) {
  for (const std::string& options : {kUnitLayout, kSupplierLayout}) {
    Harness h;
    h.session.installation_options = options;
    WriteStockFixture(h, Fixture(Widget()), options == kUnitLayout);
    const std::string before = ReadBytes(h.Dir().File("STOCK"));
    h.Run("INITEM", "A\rA2\rE\r");
    EXPECT_EQ(ReadBytes(h.Dir().File("STOCK")), before);
  }
}

// A unit value is stored as a 4-byte single: the single nearest the amount
// typed, rounded up where the nearest lies above (0.1, 0.3, 1234.56), down
// where it lies below (0.29), the sign apart.
TEST(ItemEndTest, UnitValueIsStoredAsTheNearestSingle) {
  // Compared as bytes and not as a decoded number, since decoding could hide a difference in the
  // last place.
  const struct {
    const char* typed;
    std::string bytes;
  } cases[] = {
      {".10", "\xCD\xCC\x4C\x7D"},  {".30", "\x9A\x99\x19\x7F"},
      {"-.30", "\x9A\x99\x99\x7F"}, {"1234.56", "\xEC\x51\x1A\x8B"},
      {".29", "\xE1\x7A\x14\x7F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Harness h;
    const Amended amended = AmendA2(h, kUnitLayout, Widget(),
                                    "4\r" + std::string(c.typed) + "\rE\r");
    const std::string record =
        Record(ReadBytes(h.Dir().File("STOCK")), kItemRecord);
    // The unit value's 4 bytes from offset 111 of the record.
    EXPECT_EQ(record.substr(111, 4), c.bytes);
    // Amounts below one are typed without a leading zero, and all are accepted at the first try.
    EXPECT_EQ(amended.bells, 0);
  }
}

// The description is changed before D is answered, to prove that the typed text does not reach the
// cleared record.
TEST(ItemEndTest, DeleteClearsTheItemAndKeepsTheAreaAt115) {
  for (const std::string& options : {kUnitLayout, kSupplierLayout}) {
    const bool unit_layout = options == kUnitLayout;
    SCOPED_TRACE(unit_layout ? "unit layout" : "supplier layout");
    Harness h;
    h.session.installation_options = options;
    // Fields of both layouts, the limits, the stock and a date are filled in, so that a field the
    // deletion forgets shows up as a difference.
    ItemValues item = Widget();
    item.supplier_2 = 3;
    item.supplier_3 = 1;
    item.minimum_stock = 1;
    item.field_7 = 100;
    item.current_stock = 50;
    item.issue_date = 880202;
    WriteStockFixture(h, Fixture(item), unit_layout);
    const std::string before = ReadBytes(h.Dir().File("STOCK"));
    h.Run("INITEM", "A\rA2\r1\rTYPED FIRST\rD\r");
    ItemValues cleared;  // every field at its free-record value
    // The expected record is built with the same encoder as the fixture. This area is emptied by
    // the deletion, whereas the one at offset 115 is carried over from the item.
    cleared.area_30 = "";
    cleared.unit_layout = unit_layout;
    cleared.area_115 = item.area_115;
    const std::string expected_record = RecordText(ItemRecord(cleared));
    // Checks the expectation itself against literal text, so that an unsuitable default in the
    // helper cannot make the comparison below meaningless.
    EXPECT_EQ(expected_record.substr(0, 35),
              Padded("UNUSED", 30) + std::string(5, ' '));
    // Thirteen characters, from offset 115 to the end of the 128-byte record.
    EXPECT_EQ(expected_record.substr(115), "[115 KEEP ME]");
    std::string expected = before;
    // Only bytes 512 to 639 are exchanged; comparing the whole file then also proves that no other
    // record was touched.
    expected.replace((kItemRecord - 1) * 128, 128, expected_record);
    EXPECT_EQ(ReadBytes(h.Dir().File("STOCK")), expected);
  }
}

// Three amounts are changed in one visit, and both the changed fields and the untouched parts
// around them are examined.
TEST(ItemEndTest, SavedChangesLandInTheirOwnPlaces) {
  Harness h;
  const Amended amended =
      AmendA2(h, kUnitLayout, Widget(), "6\r3\r8\r12.34\r11\r1.01\rE\r");
  const std::string record =
      Record(ReadBytes(h.Dir().File("STOCK")), kItemRecord);
  const std::string original = RecordText(ItemRecord(Widget()));
  // The five bytes after the description are not on the screen and must come through a save
  // unaltered.
  EXPECT_EQ(record.substr(30, 5), original.substr(30, 5));
  // From offset 107 to the end lie the spare fields, the unit value and the area at 115, none of
  // which these keys change.
  EXPECT_EQ(record.substr(107), original.substr(107));
  EXPECT_DOUBLE_EQ(amended.item.minimum_stock, 3);
  EXPECT_DOUBLE_EQ(amended.item.current_stock, 12.34);
  EXPECT_DOUBLE_EQ(amended.item.cost_price, 1.01);
  EXPECT_EQ(amended.item.spare_107, 7);
  EXPECT_EQ(amended.item.spare_109, -2);
}

// The VAT code's F1 lists the rates the company keeps for the codes, read
// from its VATRATES when the help is shown; a table it cannot use is said
// in the window instead.
TEST(ItemFieldWordsTest, VatCodeHelpShowsTheCompanysRates) {
  // The same character for F1 as in the tests above.
  const std::string f1(1, static_cast<char>(17));
  const struct {
    const char* name;
    const char* table;
    std::vector<std::string> shown;
  } cases[] = {
      {"the company's rates",
       "1 17.50 Standard\n2 0.00 Zero rated\n3 5.00 Fuel\n4 0 Exempt\n"
       "5 8.00 Old\n6 0 Outside the scope\n",
       {"1  17.50%  Standard", "2   0.00%  Zero rated", "3   5.00%  Fuel",
        "5   8.00%  Old"}},
      {"a damaged table",
       "1 17.50 Standard\n",
       {"VATRATES: VAT code 2 is missing"}},
  };
  // The second table stops after code 1, and the refusal names the first code that is missing, 2.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    // Written before AmendA2, which starts the program at once. The table goes in the harness's
    // own folder, beside the STOCK file.
    WriteBytes(h.Dir().File("VATRATES"), c.table);
    AmendA2(h, kUnitLayout, Widget(), "13\r" + f1);
    const std::string window = h.ScreenText();
    // The heading is expected in both cases, so a damaged table replaces only the list below it
    // and not the help as a whole.
    EXPECT_NE(window.find("VAT codes and their rates (VATRATES)"),
              std::string::npos)
        << window;
    // The rates are lined up at the point, so 5.00 has one blank more in front of it than 17.50.
    for (const std::string& line : c.shown)
      EXPECT_NE(window.find(line), std::string::npos) << line << "\n" << window;
  }
}

}  // namespace
}  // namespace books::testing
