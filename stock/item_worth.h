// What an item's stock is worth, now or as at a past date, worked out from
// its movements in the movement file under the company's valuation method.
// The history starts where the item stood before its first movement: the
// current stock less every movement since (so a count typed into INITEM
// still counts), at the unit value the first movement found. Under
// standard and average cost the item's cost price is the unit value as
// the movements (or INITEM) left it.
#pragma once

#include <vector>

#include "stock/movement_file.h"
#include "stock/valuation.h"

namespace books {

struct ItemWorth {
  double quantity = 0;
  double value = 0;
  double unit_value = 0;
};

// `movements` are the item's own, in saved order. `as_at` is a date number
// YYMMDD: movements dated after it are left out; 0 takes them all.
ItemWorth WorthOfItem(ValuationMethod method, double current_stock,
                      double cost_price,
                      const std::vector<const Movement*>& movements,
                      float as_at = 0);

// Applies one movement to `valuation`; returns the change of value.
double ApplyMovement(ItemValuation& valuation, MovementKind kind,
                     double quantity, double unit_cost);

}  // namespace books
