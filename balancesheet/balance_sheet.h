// LGBALSHT: prints the balance sheet from the balances that the closing
// postings of the trading and profit and loss accounts left, shows its
// summary on the screen and passes on (LGASSETS for a company, LGBALPTN for
// a partnership). Posts nothing.
#pragma once

#include "library/context.h"

namespace books {

void BalanceSheet(Context& context);

}  // namespace books
