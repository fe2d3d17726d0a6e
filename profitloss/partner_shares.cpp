/*
 * Splits an amount by percentage without losing pennies to rounding, by giving the last partner
 * whatever the others leave.
 */
#include "profitloss/partner_shares.h"

#include "library/money_format.h"

namespace books {

std::vector<double> ShareOut(Context& context,
                             const std::vector<float>& percentages,
                             double total) {
  std::vector<double> shares;
  // Without partners there is nobody to take the rest.
  if (percentages.empty()) return shares;
  double shared = 0;  // the rounded sum of the shares so far
  for (std::size_t i = 0; i + 1 < percentages.size(); ++i) {
    const double share = RoundedMoney(
        context, static_cast<double>(percentages[i]) * total / 100);
    shares.push_back(share);
    shared = RoundedMoney(context, shared + share);
  }
  // Three partners at 33.33 sharing 100.00 get 33.33, 33.33 and 33.34.
  shares.push_back(RoundedMoney(context, total - shared));
  return shares;
}

}  // namespace books
