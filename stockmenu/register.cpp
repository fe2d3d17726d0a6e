#include "stockmenu/register.h"

namespace books {

void RegisterStockMenu(ProgramRegistry& registry) {
  registry.RegisterNotBuilt("INMAIN", "TOPMENU");
}

}  // namespace books
