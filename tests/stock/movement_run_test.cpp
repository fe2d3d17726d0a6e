// INMOVE end to end: keys in; the item records, the movement file and the
// movement report checked byte for byte against figures worked by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "stock/movement_file.h"
#include "stock/stock_file.h"
#include "tests/kit/harness.h"
#include "tests/stock/stock_fixture.h"

namespace books::testing {
namespace {

// Records are numbered from 1 across the whole file: category A's title is record 4, so item A2,
// the category's second record, is record 5.
constexpr long kWidgetRecord = 5;  // A2
constexpr long kBoltRecord = 6;    // A3

// No stock is set, so the widget starts with none on hand. Supplier 1 is what an empty supplier
// answer takes, field_7 is the maximum shown on the screen, and the old receipt reference and date
// are there to be overwritten.
ItemValues Widget() {
  ItemValues item;
  item.description = "WIDGET";
  item.cost_price = 10;
  item.selling_price = 15;
  item.minimum_stock = 1;
  item.field_7 = 50;
  item.supplier_1 = 1;
  item.unit_code = 1;
  item.grn_reference = "OLDG";
  item.grn_date = 870101;
  return item;
}

// Starts with 20 at 0.50, worth 10.00, so issues and counts can be tried without a receipt first.
ItemValues Bolts() {
  ItemValues item;
  item.description = "BOLTS";
  item.current_stock = 20;
  item.cost_price = 0.5;
  item.unit_code = 1;
  return item;
}

// A: title, widget, bolts, a free record; B: title and paint.
void WriteBooks(Harness& h) {
  h.session.installation_options = std::string(49, 'Y');  // stock wording
  ItemValues paint;
  paint.description = "PAINT";
  paint.current_stock = 3;
  WriteStockFixture(h, {{"A", 4, "HARDWARE", {{2, Widget()}, {3, Bolts()}}},
                        {"B", 2, "PAINTS", {{2, paint}}}});
}

StockItem StoredItem(const Harness& h, long record) {
  const std::string bytes = Record(ReadBytes(h.Dir().File("STOCK")), record);
  return DecodeItem(std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                    StockOptions{});
}

// A failed read is reported with EXPECT, because ASSERT cannot be used in a function that returns
// a value. The empty list then stops a caller at its check of the size, before it indexes.
std::vector<Movement> StoredMovements(const Harness& h) {
  FileSystem disk;
  const Outcome<MovementHistory> read =
      ReadMovementFile(disk, h.Dir().File("STKMOVE"));
  EXPECT_TRUE(read.ok()) << read.reason();
  return read.ok() ? read.value().movements : std::vector<Movement>{};
}

// The keys answer item, kind, reference, date, quantity, unit cost and supplier, in that order.
// The two empty answers take what is offered: the date 15.03.87 and, for the widget, its own
// supplier.
std::string Receipt(const std::string& item, const std::string& grn,
                    const std::string& quantity, const std::string& cost) {
  return item + "\rR\r" + grn + "\r\r" + quantity + "\r" + cost + "\r\r";
}
std::string Issue(const std::string& item, const std::string& ref,
                  const std::string& quantity) {
  return item + "\rI\r" + ref + "\r\r" + quantity + "\r";
}
// Takes the stock counted, not the difference: 12.50 counted against 15 on hand makes a movement
// of -2.50.
std::string Count(const std::string& item, const std::string& counted,
                  const std::string& reason) {
  return item + "\rA\rC1\r\r" + counted + "\r" + reason + "\r";
}
// Ends the run (saving it), then leaves for the menu.
const std::string kSaveAndLeave = "E\rE\r";

// Takes in 8 at 10 and 4 at 16, 12 units costing 144, then issues 10. The issue is larger than the
// first receipt, so first-in costing has to reach into the second, and the three methods give
// three different values.
std::string KnownExample() {
  return Receipt("A2", "G1", "8", "10") + Receipt("A2", "G2", "4", "16") +
         Issue("A2", "I1", "10") + kSaveAndLeave;
}

struct MethodCase {
  const char* valuation;
  double cost_price_after;  // the item's cost price the run leaves
  double issue_value;       // the value the issue took out
};

class KnownExampleTest : public ::testing::TestWithParam<MethodCase> {};

TEST_P(KnownExampleTest, LeavesTheItemAndTheFileAsWorkedByHand) {
  const MethodCase& c = GetParam();
  Harness h;
  h.session.valuation = c.valuation;
  WriteBooks(h);
  const std::string before = ReadBytes(h.Dir().File("STOCK"));
  h.Run("INMOVE", KnownExample());

  const StockItem widget = StoredItem(h, kWidgetRecord);
  EXPECT_EQ(widget.current_stock, 2);
  EXPECT_NEAR(widget.cost_price, c.cost_price_after, 1e-9);
  EXPECT_EQ(widget.Text(kGrnReference), "G2    ");
  EXPECT_EQ(widget.grn_date, 870315.0f);
  EXPECT_EQ(widget.Text(kIssueReference), "I1    ");
  EXPECT_EQ(widget.issue_date, 870315.0f);
  // Nothing else of the record moved, and no other record.
  const std::string after = ReadBytes(h.Dir().File("STOCK"));
  ASSERT_EQ(after.size(), before.size());
  // The widget is the fifth record of 128 bytes, at bytes 512 to 639. Everything before and after
  // it must be unchanged, and so must its own bytes from 115 on.
  EXPECT_EQ(after.substr(0, 4 * 128), before.substr(0, 4 * 128));
  EXPECT_EQ(after.substr(5 * 128), before.substr(5 * 128));
  EXPECT_EQ(Record(after, kWidgetRecord).substr(115),
            Record(before, kWidgetRecord).substr(115));

  const std::vector<Movement> moved = StoredMovements(h);
  ASSERT_EQ(moved.size(), 3u);
  const double standard = std::string(c.valuation) == "standard";
  EXPECT_EQ(moved[0].kind, MovementKind::kReceipt);
  EXPECT_EQ(moved[0].reference, "G1");
  EXPECT_EQ(moved[0].quantity, 8);
  EXPECT_EQ(moved[0].unit_cost, 10);
  EXPECT_EQ(moved[0].supplier, 1);
  // Standard costing values the receipt of 4 at the item's cost price of 10, giving 40; the other
  // two methods use the 16 paid, giving 64.
  EXPECT_EQ(moved[1].value, standard ? 40 : 64);
  EXPECT_EQ(moved[2].kind, MovementKind::kIssue);
  EXPECT_EQ(moved[2].quantity, -10);
  EXPECT_NEAR(moved[2].value, -c.issue_value, 1e-9);
  EXPECT_EQ(moved[2].stock_after, 2);
  for (const Movement& m : moved) {
    EXPECT_EQ(m.run, 1);
    EXPECT_EQ(m.category, "A");
    EXPECT_EQ(m.sequence, 2);
    EXPECT_EQ(m.date, 870315.0f);
  }
}

// Standard: 10 units at 10 are 100, and the cost price stays 10. Average: 144 over 12 units is 12,
// so the issue is 120. First in, first out: 8 at 10 and 2 at 16 make 112, and the 2 left are
// priced at 16.
INSTANTIATE_TEST_SUITE_P(Methods, KnownExampleTest,
                         ::testing::Values(MethodCase{"standard", 10, 100},
                                           MethodCase{"average", 12, 120},
                                           MethodCase{"fifo", 16, 112}),
                         [](const auto& info) {
                           // The method's name becomes the test's suffix, so it may hold only
                           // letters, digits and underscores and must differ between the cases.
                           return std::string(info.param.valuation);
                         });

// Columns count from 1. Each text replaces as many blanks as it is long, so the line stays 80 wide
// as long as no text runs past the last column.
std::string Line(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string line(80, ' ');
  for (const auto& [column, text] : parts)
    line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  return line;
}

TEST(MovementRunTest, PrintsTheReportOfARunOfEachKind) {
  Harness h;
  h.session.valuation = "average";
  WriteBooks(h);
  h.Run("INMOVE", Receipt("A2", "G7", "8", "10") + Issue("A3", "ISS9", "5") +
                      Count("A3", "12.50", "SHRINKAGE") + kSaveAndLeave);
  const std::vector<std::string> expected = {
      "\f" + std::string(31, ' ') + "TEST COMPANY LTD",
      Line({{1, "15.03.87"}, {71, "PAGE 1"}}),
      std::string(32, ' ') + "STOCK MOVEMENTS",
      std::string(80, '-'),
      Line({{1, "Item"},
            {7, "Kind"},
            {15, "Ref."},
            {22, "Date"},
            {33, "Quantity"},
            {44, "Unit Cost"},
            {59, "Value"},
            {66, "Stock After"}}),
      std::string(80, '-'),
      "",
      Line({{1, "A2"},
            {7, "receipt"},
            {15, "G7"},
            {22, "15.03.87"},
            {31, "      8.00 "},
            {43, "     10.00"},
            {54, "     80.00 "},
            {66, "      8.00 "}}),
      Line({{1, "A3"},
            {7, "issue"},
            {15, "ISS9"},
            {22, "15.03.87"},
            {31, "      5.00-"},
            {43, "      0.50"},
            {54, "      2.50-"},
            {66, "     15.00 "}}),
      Line({{1, "A3"},
            {7, "count"},
            {15, "C1"},
            {22, "15.03.87"},
            {31, "      2.50-"},
            {43, "      0.50"},
            {54, "      1.25-"},
            {66, "     12.50 "}}),
      "",
      Line({{1, "Run 1: 3 movements, valued average"}}),
      Line({{31, "Value in"}, {54, "     80.00 "}}),
      Line({{31, "Value out"}, {54, "      3.75-"}}),
      Line({{31, "Net change"}, {54, "     76.25 "}}),
  };
  EXPECT_EQ(h.PrintedLines(), expected);
  EXPECT_EQ(StoredItem(h, kBoltRecord).current_stock, 12.5);
  // The count that follows the issue leaves the issue reference alone; its reason goes to the
  // movement file and is not on the report.
  EXPECT_EQ(StoredItem(h, kBoltRecord).Text(kIssueReference), "ISS9  ");
  const std::vector<Movement> moved = StoredMovements(h);
  ASSERT_EQ(moved.size(), 3u);
  EXPECT_EQ(moved[2].reason, "SHRINKAGE");
  EXPECT_EQ(moved[2].quantity, -2.5);
}

TEST(MovementRunTest, RefusedAnswersChangeNothing) {
  // The keys of each case stop at the answer that is refused. The issues of 15 and 6 show that
  // lines not yet saved count against the stock: 20 less 15 leaves 5.
  struct Refusal {
    const char* what;
    std::string keys;
    std::string hint;
  } refusals[] = {
      {"unknown item", "A9\r", "No such item"},
      {"title record", "A1\r", "title record"},
      {"free item", "A4\r", "free (UNUSED)"},
      {"beyond stock", Issue("A3", "I1", "20.01"),
       "An issue of 20.01 is more than the 20 in stock"},
      {"beyond stock with the run's own issue",
       Issue("A3", "I1", "15") + Issue("A3", "I2", "6"),
       "An issue of 6 is more than the 5 in stock"},
      {"unknown supplier", "A2\rR\rG1\r\r1\r1\r2\r",
       "The supplier: 0 for none or a number from 1 to 3"},
      {"no reference", "A2\rI\r\r", "An issue needs its issue reference"},
      {"no quantity", "A2\rR\rG\r\r0\r", "The quantity must be above 0"},
  };
  for (const Refusal& r : refusals) {
    Harness h;
    WriteBooks(h);
    const std::string before = ReadBytes(h.Dir().File("STOCK"));
    // The run is left by its keys running out, as a terminal closed
    // mid-run would.
    h.Run("INMOVE", r.keys);
    bool hinted = false;
    for (const std::string& hint : h.LogEvents("hint"))
      hinted = hinted || hint.find(r.hint) != std::string::npos;
    EXPECT_TRUE(hinted) << r.what;
    EXPECT_GT(h.Bells(), 0) << r.what;
    EXPECT_EQ(ReadBytes(h.Dir().File("STOCK")), before) << r.what;
    EXPECT_FALSE(std::filesystem::exists(h.Dir().File("STKMOVE"))) << r.what;
  }
}

// E typed at a quantity gives up the line, but typed at the item it ends and saves the run. Of the
// issues of 2 and 3 only the second survives, so the bolts stand at 17, not 15.
TEST(MovementRunTest, ACancelledRunOrAGivenUpLineSavesNothing) {
  Harness h;
  WriteBooks(h);
  const std::string before = ReadBytes(h.Dir().File("STOCK"));
  // A receipt given up at its quantity, an issue kept, then the run
  // cancelled; then one issue saved.
  h.Run("INMOVE", "A2\rR\rG1\r\rE\r" + Issue("A3", "I1", "2") + "C\rY\r" +
                      Issue("A3", "I2", "3") + kSaveAndLeave);
  EXPECT_EQ(StoredItem(h, kBoltRecord).current_stock, 17);
  const std::string after = ReadBytes(h.Dir().File("STOCK"));
  EXPECT_EQ(Record(after, kWidgetRecord), Record(before, kWidgetRecord));
  const std::vector<Movement> moved = StoredMovements(h);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].reference, "I2");
}

TEST(MovementRunTest, NegativeStockWhereAllowedAndAReceiptIntoIt) {
  Harness h;
  h.session.valuation = "fifo";
  h.session.negative_stock = "yes";
  WriteBooks(h);
  // Bolts: 20 at 0.50; issue 25, then receive 8 at 0.80: 3 left at 0.80.
  h.Run("INMOVE", Issue("A3", "I1", "25") + Receipt("A3", "G1", "8", "0.80") +
                      kSaveAndLeave);
  const StockItem bolts = StoredItem(h, kBoltRecord);
  EXPECT_EQ(bolts.current_stock, 3);
  EXPECT_NEAR(bolts.cost_price, 0.8, 1e-9);
  const std::vector<Movement> moved = StoredMovements(h);
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_NEAR(moved[0].value, -12.5, 1e-9);  // 20 at 0.50, 5 owed at 0.50
  // From 5 owed (-2.50) to 3 at 0.80 (2.40).
  EXPECT_NEAR(moved[1].value, 4.9, 1e-9);
  // The values must add up to the change in the stock's worth, from 10.00 to 2.40: -12.50 and 4.90
  // make -7.60. The receipt counts for 4.90 and not the 6.40 paid, since 5 of its 8 units replace
  // units issued at 0.50 and cost 0.30 more each.
  EXPECT_NEAR(moved[0].value + moved[1].value, 3 * 0.8 - 20 * 0.5, 1e-9);
}

TEST(MovementRunTest, ShowsTheStockBeforeAndAfterAndWarnsOfTheLimits) {
  Harness h;
  WriteBooks(h);
  // Widget: none on hand, minimum 1, maximum 50. Receive 60, then look at
  // the screen before the run ends.
  h.Run("INMOVE", Receipt("A2", "G1", "60", "10"));
  EXPECT_EQ(h.Row(5).find("STOCK MOVEMENT"), 32u);
  // The next item is asked for; the last one's figures stay below.
  EXPECT_EQ(h.Row(7).substr(0, 30), "    Stock Item Number   _____ ");
  EXPECT_EQ(h.Row(8),
            "    Unit                EACH        On hand       0.00    Min "
            "      1.00        ");
  EXPECT_EQ(h.Row(9).substr(58), "Max      50.00        ");
  EXPECT_EQ(h.Row(15).substr(0, 50),
            "    Supplier            1           ACME SUPPLIES ");
  EXPECT_EQ(h.Row(18).substr(0, 40),
            "    Stock after              60.00  <<< ");
  EXPECT_EQ(h.Row(20).substr(0, 28), "    Movements in this run: 1");
  const std::vector<std::string> hints = h.LogEvents("hint");
  ASSERT_FALSE(hints.empty());
  // A warning, not a refusal: the movement is counted in the run although 60 passes the maximum of
  // 50.
  EXPECT_EQ(hints.back(),
            "hint The item's stock will be above the maximum stock of 50");
  // Nothing is saved until the run ends.
  EXPECT_FALSE(std::filesystem::exists(h.Dir().File("STKMOVE")));
}

// Both runs use the same harness and so the same files. The second must carry on from the saved
// stock and the last run number: 20 less 1, 2 and 3 leaves 14.
TEST(MovementRunTest, SecondRunAppendsWithTheNextRunNumber) {
  Harness h;
  WriteBooks(h);
  h.Run("INMOVE", Issue("A3", "I1", "1") + kSaveAndLeave);
  h.Run("INMOVE",
        Issue("A3", "I2", "2") + Issue("A3", "I3", "3") + kSaveAndLeave);
  const std::vector<Movement> moved = StoredMovements(h);
  ASSERT_EQ(moved.size(), 3u);
  EXPECT_EQ(moved[0].run, 1);
  EXPECT_EQ(moved[2].run, 2);
  EXPECT_EQ(moved[2].stock_after, 14);
  EXPECT_EQ(StoredItem(h, kBoltRecord).current_stock, 14);
}

}  // namespace
}  // namespace books::testing

namespace books::testing {
namespace {

// The month end keeps its date beside the ledger (MONTHEND): a movement
// dated before it is refused at its date, one of the month end's own day
// belongs to the new month and is saved.
TEST(MovementRunTest, AMovementBeforeTheLastMonthEndIsRefused) {
  // The date is asked again after the refusal, so 100387 answers the same question as 090387.
  // Dates are typed day first but kept year first, as 870310, in the month end file and in the
  // movement.
  Harness h;
  WriteBooks(h);
  WriteBytes(h.Dir().File("MONTHEND"), "870310\n");
  h.Run("INMOVE", "A2\rR\rG1\r090387\r100387\r8\r10\r\r" + kSaveAndLeave);
  const std::vector<std::string> hints = h.LogEvents("hint");
  ASSERT_FALSE(hints.empty());
  EXPECT_NE(std::find(hints.begin(), hints.end(),
                      "hint The date falls in a month already closed: the "
                      "last month end was 10.03.87"),
            hints.end());
  EXPECT_EQ(h.Bells(), 1);
  const std::vector<Movement> moved = StoredMovements(h);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].date, 870310.0f);
}

// The stored date runs year, month, day, so 873110 claims month 31. No keys are given: the refusal
// must come before the first question.
TEST(MovementRunTest, AMonthEndRecordThatIsNoDateRefusesTheStart) {
  Harness h;
  WriteBooks(h);
  WriteBytes(h.Dir().File("MONTHEND"), "873110\n");
  const std::string before = ReadBytes(h.Dir().File("STOCK"));
  h.Run("INMOVE", "");
  EXPECT_NE(h.ScreenText().find("The file MONTHEND cannot be used: its date "
                                "873110 is no date."),
            std::string::npos)
      << h.ScreenText();
  EXPECT_EQ(ReadBytes(h.Dir().File("STOCK")), before);
  EXPECT_FALSE(std::filesystem::exists(h.Dir().File("STKMOVE")));
}

}  // namespace
}  // namespace books::testing
