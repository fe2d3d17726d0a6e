// LGPROFIT: prints the profit and loss account from the trading result,
// closes every profit and loss account into the reserves account (the first
// "ZC" account) and, for a partnership, prints the appropriation account
// and shares the result between the partners' accounts.
#pragma once

#include "library/context.h"

namespace books {

void ProfitAndLoss(Context& context);

}  // namespace books
