// The value of an item's stock under the company's valuation method, kept
// movement by movement:
//
//   standard  every unit at the item's cost price, which receipts leave as
//             it is;
//   average   every unit at the weighted average cost, recomputed at each
//             receipt;
//   fifo      issues take the oldest receipts first; what is left is the
//             newest receipts at their own costs.
//
// Stock may go below 0 where the company allows it: the units issued
// beyond the stock are owed at the last known cost, and the next receipt
// covers them at its own cost, so that stock is never left valued at a
// cost nobody paid. A receipt at a unit cost of 0 is a return: it comes
// back at the item's present unit value instead of diluting it.
#pragma once

#include <deque>
#include <string>

#include "base/outcome.h"

namespace books {

enum class ValuationMethod { kStandard, kAverage, kFifo };

// "standard", "average" or "fifo", as the session file names them; an
// empty text is standard (a company made before there was a choice).
Outcome<ValuationMethod> ParseValuationMethod(const std::string& text);
std::string ValuationMethodName(ValuationMethod method);

class ItemValuation {
 public:
  // An item holding `quantity` (may be negative) at `unit_cost` each.
  ItemValuation(ValuationMethod method, double quantity, double unit_cost);

  // Each returns the change of the stock's value (signed like the
  // quantity).
  // Goods in: `quantity` above 0 at `unit_cost` each (0: a return).
  double Receive(double quantity, double unit_cost);
  // Goods out: `quantity` above 0.
  double Issue(double quantity);
  // A stock count's difference: found (above 0) or missing (below 0).
  // Found stock comes in at the present unit value.
  double Adjust(double difference);

  double Quantity() const { return quantity_; }
  double Value() const;
  // What one unit is worth now: the cost price (standard), the average,
  // or the value of the receipts left per unit (fifo; the last receipt's
  // cost when none is left).
  double UnitValue() const;

 private:
  struct Layer {
    double quantity;
    double unit_cost;
  };
  double ReceiveAt(double quantity, double unit_cost);
  double IssueFifo(double quantity);

  ValuationMethod method_;
  double quantity_;
  double standard_cost_;
  double average_cost_;
  double last_cost_;
  // fifo: the receipts left, oldest first, all above 0; or, when stock is
  // below 0, none (the units owed are valued at last_cost_).
  std::deque<Layer> layers_;
};

}  // namespace books
