/*
 * Maps the id LGBALSHT to the function BalanceSheet in the given registry.
 */
#include "balancesheet/register.h"

#include "balancesheet/balance_sheet.h"

namespace books {

void RegisterBalanceSheet(ProgramRegistry& registry) {
  registry.Register(LGBALSHT, BalanceSheet);
}

}  // namespace books
