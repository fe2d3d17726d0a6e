#include "stock/item_worth.h"

#include "library/date_order.h"

namespace books {

double ApplyMovement(ItemValuation& valuation, MovementKind kind,
                     double quantity, double unit_cost) {
  switch (kind) {
    case MovementKind::kReceipt:
      return valuation.Receive(quantity, unit_cost);
    case MovementKind::kIssue:
      return valuation.Issue(-quantity);
    case MovementKind::kAdjustment:
      return valuation.Adjust(quantity);
  }
  return 0;
}

ItemWorth WorthOfItem(ValuationMethod method, double current_stock,
                      double cost_price,
                      const std::vector<const Movement*>& movements,
                      float as_at) {
  double moved = 0;
  bool all_in = true;
  for (const Movement* movement : movements) {
    moved += movement->quantity;
    if (as_at != 0 && DateBefore(as_at, movement->date)) all_in = false;
  }
  // Standard and average cost stand in the item's cost price as the last
  // movement (or INITEM) left it: only FIFO's layers, or a date that leaves
  // movements out, need the history.
  if (all_in && method != ValuationMethod::kFifo)
    return {current_stock, current_stock * cost_price, cost_price};
  // Standard cost is the item's cost price as it stands; the other methods
  // start from the value the first movement found.
  const double opening_cost =
      movements.empty() || method == ValuationMethod::kStandard
          ? cost_price
          : movements.front()->cost_before;
  ItemValuation valuation(method, current_stock - moved, opening_cost);
  for (const Movement* movement : movements) {
    if (as_at != 0 && DateBefore(as_at, movement->date)) continue;
    ApplyMovement(valuation, movement->kind, movement->quantity,
                  movement->unit_cost);
  }
  return {valuation.Quantity(), valuation.Value(), valuation.UnitValue()};
}

}  // namespace books
