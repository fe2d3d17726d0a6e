/*
 * Binds LGTRIAL to RunTrialBalanceScreen in the registry it is handed.
 */
#include "trialbalance/register.h"

#include "trialbalance/trial_balance_screen.h"

namespace books {

void RegisterTrialBalance(ProgramRegistry& registry) {
  registry.Register(LGTRIAL, RunTrialBalanceScreen);
}

}  // namespace books
