#include "profitloss/register.h"

namespace books {

void RegisterProfitLoss(ProgramRegistry& registry) {
  registry.RegisterNotBuilt("LGPROFIT", "LGMENU");
}

}  // namespace books
