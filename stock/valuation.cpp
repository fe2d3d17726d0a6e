/*
 * Keeps a running quantity and cost for one item and reports each movement as a change in value.
 * Receive and Adjust lead to ReceiveAt or Issue, and these measure the change as Value after less
 * Value before, except that a fifo issue adds up the cost of the layers it takes. Standard and
 * average need only a quantity and one cost; fifo also keeps the layers, and last_cost_ prices its
 * stock at or below 0.
 */
#include "stock/valuation.h"

#include <algorithm>

namespace books {

namespace {
// What is left of a layer after sums of two-decimal quantities that do
// not come out exactly in binary.
constexpr double kNoQuantity = 1e-9;
}  // namespace

Outcome<ValuationMethod> ParseValuationMethod(const std::string& text) {
  if (text.empty() || text == "standard") return ValuationMethod::kStandard;
  if (text == "average") return ValuationMethod::kAverage;
  if (text == "fifo") return ValuationMethod::kFifo;
  return RefusedWith("the valuation must be standard, average or fifo, not '" +
                     text + "'");
}

std::string ValuationMethodName(ValuationMethod method) {
  switch (method) {
    case ValuationMethod::kStandard:
      return "standard";
    case ValuationMethod::kAverage:
      return "average";
    case ValuationMethod::kFifo:
      return "fifo";
  }
  return "";
}

ItemValuation::ItemValuation(ValuationMethod method, double quantity,
                             double unit_cost)
    : method_(method),
      quantity_(quantity),
      standard_cost_(unit_cost),
      average_cost_(unit_cost),
      last_cost_(unit_cost) {
  // An opening quantity of 0 or less gets no layer; fifo then values it at last_cost_, which
  // starts as unit_cost.
  if (quantity > 0) layers_.push_back({quantity, unit_cost});
}

double ItemValuation::Value() const {
  switch (method_) {
    case ValuationMethod::kStandard:
      return quantity_ * standard_cost_;
    case ValuationMethod::kAverage:
      return quantity_ * average_cost_;
    case ValuationMethod::kFifo:
      break;
  }
  if (quantity_ <= 0) return quantity_ * last_cost_;
  double value = 0;
  for (const Layer& layer : layers_) value += layer.quantity * layer.unit_cost;
  return value;
}

double ItemValuation::UnitValue() const {
  switch (method_) {
    case ValuationMethod::kStandard:
      return standard_cost_;
    case ValuationMethod::kAverage:
      return average_cost_;
    case ValuationMethod::kFifo:
      break;
  }
  return quantity_ > 0 ? Value() / quantity_ : last_cost_;
}

double ItemValuation::Receive(double quantity, double unit_cost) {
  // A return comes back at what a unit is worth now.
  return ReceiveAt(quantity, unit_cost == 0 ? UnitValue() : unit_cost);
}

double ItemValuation::ReceiveAt(double quantity, double unit_cost) {
  // Taken before any member changes, since Value reads the quantity and costs updated below. For
  // average, 10 at 2.00 plus 10 at 4.00 gives an average of 3.00 and a change of 60 - 20 = 40.
  const double before = Value();
  const double owed = quantity_ < 0 ? -quantity_ : 0;
  if (method_ == ValuationMethod::kAverage) {
    // Units owed are covered at this receipt's cost, so they do not weigh
    // in the average of what is left.
    average_cost_ = quantity_ > 0
                        ? (quantity_ * average_cost_ + quantity * unit_cost) /
                              (quantity_ + quantity)
                        : unit_cost;
  }
  if (method_ == ValuationMethod::kFifo) {
    // With 4 units owed, a receipt of 10 leaves a layer of 6. At a last cost of 2.00 and a receipt
    // cost of 3.00 the value goes from -8 to 18, a change of 26.
    const double left = quantity - std::min(quantity, owed);
    if (left > 0) layers_.push_back({left, unit_cost});
  }
  last_cost_ = unit_cost;
  quantity_ += quantity;
  return Value() - before;
}

double ItemValuation::Issue(double quantity) {
  if (method_ == ValuationMethod::kFifo) return -IssueFifo(quantity);
  const double before = Value();
  quantity_ -= quantity;
  return Value() - before;
}

// Returns the cost taken as a positive sum, which Issue negates. With layers of 5 at 2.00 and 5 at
// 3.00, issuing 7 takes 10 + 6 = 16 and leaves 3 at 3.00.
double ItemValuation::IssueFifo(double quantity) {
  double taken = 0;
  double wanted = quantity;
  while (wanted > 0 && !layers_.empty()) {
    Layer& oldest = layers_.front();
    const double from_layer = std::min(wanted, oldest.quantity);
    taken += from_layer * oldest.unit_cost;
    oldest.quantity -= from_layer;
    wanted -= from_layer;
    if (oldest.quantity <= kNoQuantity) layers_.pop_front();
  }
  // Beyond the stock: owed at the last known cost.
  taken += wanted * last_cost_;
  quantity_ -= quantity;
  if (quantity_ <= kNoQuantity) layers_.clear();
  return taken;
}

double ItemValuation::Adjust(double difference) {
  if (difference > 0) return ReceiveAt(difference, UnitValue());
  if (difference < 0) return Issue(-difference);
  return 0;
}

}  // namespace books
