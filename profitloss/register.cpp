/*
 * Ties the program LGPROFIT to ProfitAndLoss in the registry.
 */
#include "profitloss/register.h"

#include "profitloss/profit_and_loss.h"

namespace books {

void RegisterProfitLoss(ProgramRegistry& registry) {
  registry.Register(LGPROFIT, ProfitAndLoss);
}

}  // namespace books
