// The posting of the closing values: each line a double entry in the
// ledger and two lines in the year-end work file, while the list of
// adjustments prints.
#pragma once

#include "accountsproduction/production_state.h"

namespace books {

// Posts state.lines and prints their list; nothing when there are none.
void PostAdjustments(ProductionState& state);

}  // namespace books
