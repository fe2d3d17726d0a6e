#include "monthend/register.h"

namespace books {

void RegisterMonthEnd(ProgramRegistry& registry) {
  registry.RegisterNotBuilt("LGMONTH", "LGMENU");
}

}  // namespace books
