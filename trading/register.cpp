/*
 * Makes TradingAccount the routine that the registry holds under LGTRADE.
 */
#include "trading/register.h"

#include "trading/trading_account.h"

namespace books {

void RegisterTrading(ProgramRegistry& registry) {
  registry.Register(LGTRADE, TradingAccount);
}

}  // namespace books
