// LGTRADE: prints the trading account and closes every trading account into
// the trading result account (the first "ZD" account), whose balance is
// then the trading profit (credit) or loss (debit).
#pragma once

#include "library/context.h"

namespace books {

void TradingAccount(Context& context);

}  // namespace books
