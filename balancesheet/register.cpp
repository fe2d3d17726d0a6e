#include "balancesheet/register.h"

namespace books {

void RegisterBalanceSheet(ProgramRegistry& registry) {
  registry.RegisterNotBuilt("LGBALSHT", "LGMENU");
}

}  // namespace books
