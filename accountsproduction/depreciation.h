// Depreciation of the fixed asset groups for the period: each group's
// balance times its rate, by the days of the period over a 365-day year.
#pragma once

#include "accountsproduction/production_state.h"

namespace books {

// The depreciation of a group with balance `base` (credit when the base is
// a debit), not rounded.
double Depreciation(double base, float rate, int days);

// Posts the depreciation of every group of "DA" into its fourth account,
// the other leg to the first "ZE" account.
void PostDepreciation(ProductionState& state);

}  // namespace books
