/*
 * Turns a saved run into ledger postings. RunPostings sums the signed values of the movements by
 * date and kind, rounds each sum once, and makes a debit and a credit leg between the stock
 * account and the one ContraAccount picks. Nothing is written here; the caller gets the list.
 */
#include "stock/movement_postings.h"

#include <cmath>
#include <map>
#include <utility>

namespace books {

namespace {

int ContraAccount(MovementKind kind, const StockLedgerAccounts& accounts) {
  switch (kind) {
    case MovementKind::kReceipt:
      return accounts.received;
    case MovementKind::kIssue:
      return accounts.cost_of_sales;
    case MovementKind::kAdjustment:
      break;
  }
  return accounts.difference;
}

// The second half of the map key in RunPostings: within one date, receipts come first, then
// issues, then counts.
int KindOrder(MovementKind kind) {
  return kind == MovementKind::kReceipt ? 0
         : kind == MovementKind::kIssue ? 1
                                        : 2;
}

// The ledger holds money to the penny; both legs take the same rounded
// amount, so a run always balances.
double ToPence(double amount) { return std::round(amount * 100.0) / 100.0; }

}  // namespace

std::vector<StockPosting> RunPostings(const SavedRun& run,
                                      const StockLedgerAccounts& accounts) {
  std::map<std::pair<float, int>, std::pair<MovementKind, double>> nets;
  for (const SavedMovement& saved : run.movements) {
    const Movement& m = saved.movement;
    auto& net = nets[{m.date, KindOrder(m.kind)}];
    net.first = m.kind;
    net.second += m.value;
  }
  std::string reference = "MV" + std::to_string(static_cast<long>(run.run));
  reference.resize(6, ' ');
  std::vector<StockPosting> postings;
  for (const auto& [key, net] : nets) {
    const double amount = ToPence(net.second);
    // Tested after the rounding, so a net of 0.004 becomes 0.00 and leaves no pair.
    if (amount == 0) continue;
    const int contra = ContraAccount(net.first, accounts);
    const float date = key.first;
    // Value in: the stock account is debited; value out: it is credited.
    const int debit = amount > 0 ? accounts.stock : contra;
    const int credit = amount > 0 ? contra : accounts.stock;
    // Issues of -10.00 and -5.25 on one date net to -15.25: cost of sales takes 15.25 and stock
    // takes -15.25.
    postings.push_back({debit, date, reference, std::fabs(amount)});
    postings.push_back({credit, date, reference, -std::fabs(amount)});
  }
  return postings;
}

}  // namespace books
