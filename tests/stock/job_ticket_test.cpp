// BXTICKET and BXCARDS end to end on the bicycle company: the job ticket
// and the job cards compared line by line; a booked job issuing the
// components and receiving the bicycle as one movement run, worked by hand
// under each valuation method; a job short of stock printed but not
// booked unless negative stock is allowed.
#include <gtest/gtest.h>

#include "stock/movement_file.h"
#include "stock/stock_file.h"
#include "storage/text_file.h"
#include "tests/kit/harness.h"
#include "tests/stock/parts_fixture.h"

namespace books::testing {
namespace {

std::string Line(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string line(80, ' ');
  for (const auto& [column, text] : parts)
    line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  return line;
}

std::vector<std::string> From(const std::vector<std::string>& lines,
                              std::size_t first, std::size_t count) {
  if (lines.size() < first + count) return lines;
  return {lines.begin() + static_cast<long>(first),
          lines.begin() + static_cast<long>(first + count)};
}

double StockOf(const Harness& h, long record) {
  const std::string bytes = ReadBytes(h.Dir().File("STOCK"));
  const std::string image = Record(bytes, record);
  return DecodeItem(std::vector<std::uint8_t>(image.begin(), image.end()),
                    StockOptions{})
      .current_stock;
}

// STOCK records: A2 the bicycle 5, B2 the wheel 9, C2 to C5 from 12.
constexpr long kBicycle = 5, kWheel = 9, kFrame = 12, kBolt = 13;

TEST(JobTicketTest, TheTicketListsWhatTheJobTakesAndTheBookingMovesIt) {
  Harness h;
  WriteBicycleCompany(h);
  WriteBicycleParts(h);
  const SessionResult result = h.Run("BXTICKET", "A2\r\rJ1\r\rY");
  EXPECT_EQ(result.status, kExitKeysExhausted) << result.message;
  const std::vector<std::string> printed = h.PrintedLines();
  ASSERT_GE(printed.size(), 16u);
  EXPECT_EQ(printed[2].find("JOB TICKET"), 34u);
  EXPECT_EQ(printed[4], Line({{1, "Item"},
                              {8, "Description"},
                              {33, "Loc."},
                              {38, "Unit"},
                              {46, "Quantity"},
                              {58, " On Hand"},
                              {70, "Flag"}}));
  // Two wheels at 20.00, a frame at 50.00 and four bolts at 0.10.
  EXPECT_EQ(
      From(printed, 7, 9),
      (std::vector<std::string>{
          Line({{1, "Job J1  1.00 of A2 BICYCLE"}, {64, "Date 15.03.87"}}), "",
          Line({{1, "B2"},
                {8, "WHEEL"},
                {33, "W1"},
                {38, "EACH"},
                {45, "      2.00 "},
                {57, "      3.00 "}}),
          Line({{1, "C2"},
                {8, "FRAME"},
                {33, "R1"},
                {38, "EACH"},
                {45, "      1.00 "},
                {57, "      4.00 "}}),
          Line({{1, "C3"},
                {8, "BOLT"},
                {33, "BIN3"},
                {38, "EACH"},
                {45, "      4.00 "},
                {57, "     30.00 "}}),
          "",
          Line({{8, "Cost of the job at standard cost"}, {45, "     90.40 "}}),
          "",
          Line({{8,
                 "Picked by ____________   Date ________   Checked "
                 "by ____________"}})}));
  // Booked: the components out, the bicycle in, one run.
  EXPECT_EQ(h.LogEvents("booked job"),
            (std::vector<std::string>{"booked job J1 as movement run 1"}));
  EXPECT_EQ(StockOf(h, kWheel), 1);
  EXPECT_EQ(StockOf(h, kFrame), 3);
  EXPECT_EQ(StockOf(h, kBolt), 26);
  EXPECT_EQ(StockOf(h, kBicycle), 2);
  const Outcome<MovementHistory> history =
      ReadMovementFile(h.platform().disk, h.Dir().File("STKMOVE"));
  ASSERT_TRUE(history.ok()) << history.reason();
  const std::vector<Movement>& moved = history.value().movements;
  ASSERT_EQ(moved.size(), 4u);
  EXPECT_EQ(moved[0].kind, MovementKind::kIssue);
  EXPECT_EQ(moved[0].reference, "J1");
  EXPECT_EQ(moved[0].quantity, -2);
  EXPECT_NEAR(moved[0].value, -40, 1e-9);
  EXPECT_EQ(moved[3].kind, MovementKind::kReceipt);
  EXPECT_EQ(moved[3].category + std::to_string(moved[3].sequence), "A2");
  EXPECT_NEAR(moved[3].unit_cost, 90.40, 1e-9);
  // Standard cost takes the bicycle in at its cost price, 90.00: the 0.40
  // the job cost beyond it is the variance the method leaves.
  double value = 0;
  for (const Movement& m : moved) value += m.value;
  EXPECT_NEAR(value, -0.40, 1e-9);
  // The movement report follows the ticket on paper.
  EXPECT_NE(h.Printed().find("J1"), std::string::npos);
}

TEST(JobTicketTest, UnderAverageCostTheBicycleComesInAtWhatWasIssued) {
  Harness h;
  WriteBicycleCompany(h, "average");
  WriteBicycleParts(h);
  h.Run("BXTICKET", "A2\r\rJ1\r\rY");
  const Outcome<MovementHistory> history =
      ReadMovementFile(h.platform().disk, h.Dir().File("STKMOVE"));
  ASSERT_TRUE(history.ok()) << history.reason();
  ASSERT_EQ(history.value().movements.size(), 4u);
  // One bicycle at 90.00 and one at 90.40: 90.20 each on average.
  const std::string image = Record(ReadBytes(h.Dir().File("STOCK")), kBicycle);
  EXPECT_NEAR(DecodeItem(std::vector<std::uint8_t>(image.begin(), image.end()),
                         StockOptions{})
                  .cost_price,
              90.20, 1e-9);
  double value = 0;
  for (const Movement& m : history.value().movements) value += m.value;
  EXPECT_NEAR(value, 0, 1e-9) << "the job made or lost value";
}

TEST(JobTicketTest, AJobShortOfStockIsPrintedButNotBooked) {
  Harness h;
  WriteBicycleCompany(h);
  WriteBicycleParts(h);
  const std::string stock = ReadBytes(h.Dir().File("STOCK"));
  // Two bicycles take four wheels; three are on hand.
  h.Run("BXTICKET", "A2\r2\rJ2\r\r");
  EXPECT_NE(h.ScreenText().find("The job cannot be booked: B2 WHEEL is short"),
            std::string::npos);
  EXPECT_NE(h.Printed().find("SHORT"), std::string::npos);
  EXPECT_EQ(ReadBytes(h.Dir().File("STOCK")), stock);
  EXPECT_FALSE(FileExists(h.Dir().File("STKMOVE")));
}

TEST(JobTicketTest, WithNegativeStockAllowedTheShortJobIsBooked) {
  Harness h;
  WriteBicycleCompany(h);
  h.session.negative_stock = "yes";
  WriteBicycleParts(h);
  h.Run("BXTICKET", "A2\r2\rJ2\r\rY");
  EXPECT_EQ(StockOf(h, kWheel), -1);
  EXPECT_EQ(StockOf(h, kBicycle), 3);
}

// A job dated before the last month end would book into a closed month:
// refused as the job's date, not as a line of a run the operator never
// typed.
TEST(JobTicketTest, AJobBeforeTheLastMonthEndIsNotBooked) {
  Harness h;
  WriteBicycleCompany(h);
  WriteBicycleParts(h);
  WriteBytes(h.Dir().File("MONTHEND"), "870320\n");
  const std::string stock = ReadBytes(h.Dir().File("STOCK"));
  h.Run("BXTICKET", "A2\r\rJ1\r\rY");
  EXPECT_EQ(h.LogEvents("refused: "),
            std::vector<std::string>{
                "refused: The job cannot be booked: The date falls in a "
                "month already closed: the last month end was 20.03.87. "
                "Nothing has been saved."});
  EXPECT_EQ(ReadBytes(h.Dir().File("STOCK")), stock);
  EXPECT_FALSE(FileExists(h.Dir().File("STKMOVE")));
  EXPECT_TRUE(h.LogEvents("booked job").empty());
}

TEST(JobTicketTest, AJobLeftPlannedChangesNothing) {
  Harness h;
  WriteBicycleCompany(h);
  WriteBicycleParts(h);
  const std::string stock = ReadBytes(h.Dir().File("STOCK"));
  h.Run("BXTICKET", "A2\r\rJ1\r\rN");
  EXPECT_EQ(ReadBytes(h.Dir().File("STOCK")), stock);
  EXPECT_FALSE(FileExists(h.Dir().File("STKMOVE")));
  EXPECT_TRUE(h.LogEvents("booked job").empty());
}

TEST(JobCardsTest, OneCardForEachWorkStepOfTheAssembly) {
  Harness h;
  WriteBicycleCompany(h);
  WriteBicycleParts(h);
  h.Run("BXCARDS", "A2\r3\rJ7\r200387\r");
  EXPECT_EQ(h.LogEvents("printed"),
            (std::vector<std::string>{"printed 2 job cards for job J7"}));
  const std::vector<std::string> printed = h.PrintedLines();
  const std::string edge = "+" + std::string(78, '-') + "+";
  auto side = [](std::initializer_list<std::pair<int, std::string>> parts) {
    std::string line = Line(parts);
    line[0] = '|';
    line[79] = '|';
    return line;
  };
  ASSERT_GE(printed.size(), 21u);
  EXPECT_EQ(printed[2].find("JOB CARDS"), 35u);
  const std::vector<std::string> first = {
      edge,
      side({{3, "JOB CARD"},
            {14, "Job J7"},
            {30, "Card 1 of 2"},
            {64, "Date 20.03.87"}}),
      side({{3, "Assembly"}, {14, "A2  BICYCLE"}, {50, "Quantity       3.00"}}),
      side({{3, "Step"}, {14, "FIT WHEELS"}}),
      side({{3, "Uses"}, {14, "B2  WHEEL"}, {50, "Quantity       6.00"}}),
      side({{3,
             "Started ________  Finished ________  Time taken ________  "
             "By __________"}}),
      edge,
      ""};
  const std::size_t start = 5;
  EXPECT_EQ(From(printed, start, first.size()), first);
  EXPECT_EQ(printed[start + 9], side({{3, "JOB CARD"},
                                      {14, "Job J7"},
                                      {30, "Card 2 of 2"},
                                      {64, "Date 20.03.87"}}));
  EXPECT_EQ(printed[start + 11], side({{3, "Step"}, {14, "FIT FRAME"}}));
  // The line without a step (the bolts) has no card.
  EXPECT_EQ(h.Printed().find("BOLT"), std::string::npos);
}

TEST(JobCardsTest, AnAssemblyWithoutWorkStepsHasNoCards) {
  Harness h;
  WriteBicycleCompany(h);
  std::vector<PartsLine> lines = BicycleLines();
  for (PartsLine& line : lines) line.step.clear();
  WriteBytes(h.Dir().File("PARTS"), PartsFileBytes(lines));
  h.Run("BXCARDS", "A2\r\rJ7\r\r");
  EXPECT_NE(h.ScreenText().find("No line of A2 has a work step"),
            std::string::npos);
  EXPECT_TRUE(h.Printed().empty());
}

}  // namespace
}  // namespace books::testing
