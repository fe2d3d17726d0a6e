// Stock dates from 1999 into 2000 in the calendar's order: a valuation as
// at the end of 1999 leaves out what came in 2000, and a month end at the
// end of 1999 leaves January 2000 open for movements.
#include <gtest/gtest.h>

#include <vector>

#include "stock/item_worth.h"
#include "stock/movement_run.h"

namespace books::testing {
namespace {

Movement Received(double quantity, double unit_cost, float date) {
  Movement m;
  m.category = "A";
  m.sequence = 2;
  m.kind = MovementKind::kReceipt;
  m.quantity = quantity;
  m.unit_cost = unit_cost;
  m.date = date;
  m.cost_before = 10;
  return m;
}

TEST(CenturyDates, AValuationAsAtTheEndOf1999LeavesOut2000) {
  const std::vector<Movement> history = {Received(8, 10, 991230),
                                         Received(4, 16, 101)};
  const std::vector<const Movement*> moves = {&history[0], &history[1]};
  struct AsAt {
    float date;
    double quantity, value;
  } cases[] = {{991231, 8, 80}, {101, 12, 144}, {102, 12, 144}};
  for (const AsAt& c : cases) {
    const ItemWorth worth =
        WorthOfItem(ValuationMethod::kAverage, 12, 12, moves, c.date);
    EXPECT_DOUBLE_EQ(worth.quantity, c.quantity) << c.date;
    EXPECT_NEAR(worth.value, c.value, 1e-9) << c.date;
  }
}

TEST(CenturyDates, AMonthEndAtTheEndOf1999LeavesJanuary2000Open) {
  MovementBooks books;
  books.closed_until = 991231;
  MovementLine line;
  line.kind = MovementKind::kAdjustment;
  line.reason = "YEAR COUNT";
  line.quantity = 5;
  line.date = 101;
  EXPECT_TRUE(CheckLineValues(books, line).ok())
      << CheckLineValues(books, line).reason();
  // The month end's own day is of the new month; the day before is closed.
  line.date = 991231;
  EXPECT_TRUE(CheckLineValues(books, line).ok());
  line.date = 991230;
  ASSERT_FALSE(CheckLineValues(books, line).ok());
  EXPECT_EQ(CheckLineValues(books, line).reason(),
            "The date falls in a month already closed: the last month end "
            "was 31.12.99");
}

}  // namespace
}  // namespace books::testing
