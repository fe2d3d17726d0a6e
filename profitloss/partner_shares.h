// The division of the profit between the partners by their percentages,
// rounded so that the shares add up exactly to the total.
#pragma once

#include <vector>

#include "library/context.h"

namespace books {

// Shares of `total` by `percentages`: every partner but the last gets his
// percentage of the total rounded to two decimals, the last the rest.
std::vector<double> ShareOut(Context& context,
                             const std::vector<float>& percentages,
                             double total);

}  // namespace books
