#include "stock/valuation.h"

#include <gtest/gtest.h>

#include <vector>

#include "stock/item_worth.h"
#include "stock/movement_file.h"

namespace books::testing {
namespace {

struct Step {
  MovementKind kind;
  double quantity;  // the change of stock, signed
  double unit_cost;
};

constexpr MovementKind R = MovementKind::kReceipt;
constexpr MovementKind I = MovementKind::kIssue;
constexpr MovementKind A = MovementKind::kAdjustment;

struct ValuationCase {
  const char* name;
  ValuationMethod method;
  double opening_quantity;
  double cost_price;
  std::vector<Step> steps;
  double quantity_left;
  double value_left;
  double unit_value_left;
};

class ValuationTest : public ::testing::TestWithParam<ValuationCase> {};

TEST_P(ValuationTest, LeavesTheStockWorthWhatItsMethodSays) {
  const ValuationCase& c = GetParam();
  ItemValuation valuation(c.method, c.opening_quantity, c.cost_price);
  double changes = valuation.Value();
  for (const Step& step : c.steps)
    changes +=
        ApplyMovement(valuation, step.kind, step.quantity, step.unit_cost);
  EXPECT_DOUBLE_EQ(valuation.Quantity(), c.quantity_left);
  EXPECT_NEAR(valuation.Value(), c.value_left, 1e-9);
  EXPECT_NEAR(valuation.UnitValue(), c.unit_value_left, 1e-9);
  // The movements' values add up to the value left: what the movement
  // report and the ledger are given is what the valuation holds.
  EXPECT_NEAR(changes, c.value_left, 1e-9);
}

constexpr auto kStandard = ValuationMethod::kStandard;
constexpr auto kAverage = ValuationMethod::kAverage;
constexpr auto kFifo = ValuationMethod::kFifo;

// Receive 8 at 10.00, receive 4 at 16.00, issue 10.
const std::vector<Step> kKnownExample = {{R, 8, 10}, {R, 4, 16}, {I, -10, 0}};
// Issue 5 from none (allowed), then receive 8 at 12.00.
const std::vector<Step> kIntoNegative = {{I, -5, 0}, {R, 8, 12}};
// 8 at 10.00, then 2 returned at no cost, then 4 issued.
const std::vector<Step> kReturn = {{R, 8, 10}, {R, 2, 0}, {I, -4, 0}};

INSTANTIATE_TEST_SUITE_P(
    Methods, ValuationTest,
    ::testing::Values(
        ValuationCase{"KnownExampleStandard", kStandard, 0, 10, kKnownExample,
                      2, 20, 10},
        ValuationCase{"KnownExampleAverage", kAverage, 0, 10, kKnownExample, 2,
                      24, 12},
        ValuationCase{"KnownExampleFifo", kFifo, 0, 10, kKnownExample, 2, 32,
                      16},
        // The 5 owed are covered by the receipt at its own cost: 3 left at
        // 12.00, never at a cost made up from the shortfall.
        ValuationCase{"IntoNegativeStandard", kStandard, 0, 10, kIntoNegative,
                      3, 30, 10},
        ValuationCase{"IntoNegativeAverage", kAverage, 0, 10, kIntoNegative, 3,
                      36, 12},
        ValuationCase{"IntoNegativeFifo", kFifo, 0, 10, kIntoNegative, 3, 36,
                      12},
        // A receipt that leaves stock still below 0 values what is owed at
        // its cost.
        ValuationCase{"StillNegativeAverage",
                      kAverage,
                      0,
                      10,
                      {{I, -5, 0}, {R, 2, 12}},
                      -3,
                      -36,
                      12},
        ValuationCase{"StillNegativeFifo",
                      kFifo,
                      0,
                      10,
                      {{I, -5, 0}, {R, 2, 12}},
                      -3,
                      -36,
                      12},
        // A return at no cost comes back at the unit value, not diluting it.
        ValuationCase{"ReturnAverage", kAverage, 0, 10, kReturn, 6, 60, 10},
        ValuationCase{"ReturnFifo", kFifo, 0, 10, kReturn, 6, 60, 10},
        ValuationCase{"ReturnIntoNothingAverage",
                      kAverage,
                      0,
                      7.5,
                      {{R, 2, 0}},
                      2,
                      15,
                      7.5},
        // Counts: found stock at the unit value, missing stock as an issue.
        ValuationCase{"CountFifo",
                      kFifo,
                      0,
                      10,
                      {{R, 4, 10}, {R, 4, 20}, {A, -5, 0}, {A, 1, 0}},
                      4,
                      80,
                      20},
        ValuationCase{"CountAverage",
                      kAverage,
                      0,
                      10,
                      {{R, 4, 10}, {R, 4, 20}, {A, -5, 0}, {A, 1, 0}},
                      4,
                      60,
                      15},
        // Opening stock from before the movement file, at the cost price.
        ValuationCase{
            "OpeningFifo", kFifo, 3, 5, {{R, 2, 8}, {I, -4, 0}}, 1, 8, 8},
        ValuationCase{"OpeningAverage",
                      kAverage,
                      3,
                      5,
                      {{R, 1, 9}, {I, -2, 0}},
                      2,
                      12,
                      6},
        // Issued to exactly nothing, then received again.
        ValuationCase{"EmptiedFifo",
                      kFifo,
                      0,
                      1,
                      {{R, 0.1, 3}, {R, 0.2, 3}, {I, -0.3, 0}, {R, 1, 4}},
                      1,
                      4,
                      4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ValuationMethodTest, NamesRoundTripAndAnEmptySettingIsStandard) {
  for (ValuationMethod method : {kStandard, kAverage, kFifo}) {
    const Outcome<ValuationMethod> parsed =
        ParseValuationMethod(ValuationMethodName(method));
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(parsed.value(), method);
  }
  EXPECT_EQ(ParseValuationMethod("").value(), kStandard);
  EXPECT_FALSE(ParseValuationMethod("FIFO").ok());
  EXPECT_FALSE(ParseValuationMethod("lifo").ok());
}

Movement Moved(MovementKind kind, double quantity, double unit_cost, float date,
               double cost_before) {
  Movement m;
  m.category = "A";
  m.sequence = 2;
  m.kind = kind;
  m.quantity = quantity;
  m.unit_cost = unit_cost;
  m.date = date;
  m.cost_before = cost_before;
  return m;
}

TEST(WorthOfItemTest, AsAtAPastDateLeavesLaterMovementsOut) {
  // The known example over three days; the item now holds 2 at the
  // average cost the run left in its cost price (12).
  const std::vector<Movement> history = {Moved(R, 8, 10, 870301, 10),
                                         Moved(R, 4, 16, 870302, 10),
                                         Moved(I, -10, 12, 870303, 12)};
  std::vector<const Movement*> moves;
  for (const Movement& m : history) moves.push_back(&m);
  struct AsAt {
    ValuationMethod method;
    float date;
    double quantity, value;
  } cases[] = {{kAverage, 0, 2, 24},        {kAverage, 870303, 2, 24},
               {kAverage, 870302, 12, 144}, {kAverage, 870301, 8, 80},
               {kAverage, 870228, 0, 0},    {kFifo, 870303, 2, 32},
               {kFifo, 870302, 12, 144},    {kStandard, 870302, 12, 144}};
  for (const AsAt& c : cases) {
    const ItemWorth worth = WorthOfItem(c.method, 2, 12, moves, c.date);
    EXPECT_DOUBLE_EQ(worth.quantity, c.quantity)
        << ValuationMethodName(c.method) << " " << c.date;
    EXPECT_NEAR(worth.value, c.value, 1e-9)
        << ValuationMethodName(c.method) << " " << c.date;
  }
  // A count typed over the stock in the item itself since is kept: the
  // item holds 5 now, 3 more than its movements explain.
  // FIFO issues those 3 (at the first cost found, 10.00) first.
  EXPECT_NEAR(WorthOfItem(kFifo, 5, 12, moves).value, 1 * 10 + 4 * 16, 1e-9);
}

}  // namespace
}  // namespace books::testing
