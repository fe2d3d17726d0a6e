#include "trading/register.h"

namespace books {

void RegisterTrading(ProgramRegistry& registry) {
  registry.RegisterNotBuilt("LGTRADE", "LGMENU");
}

}  // namespace books
