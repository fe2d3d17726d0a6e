#include "stockitems/register.h"

namespace books {

void RegisterStockItems(ProgramRegistry& registry) {
  registry.RegisterNotBuilt("INITEM", "INMAIN");
}

}  // namespace books
