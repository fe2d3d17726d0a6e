// The closing values screen: the operator picks an item, its account and
// its value, as often as needed, until "E".
#pragma once

#include "accountsproduction/production_state.h"

namespace books {

// Shows the screen and collects the adjustment lines into state.lines.
void EnterClosingValues(ProductionState& state);

}  // namespace books
