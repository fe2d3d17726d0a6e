#include "yearstart/register.h"

namespace books {

void RegisterYearStart(ProgramRegistry& registry) {
  registry.RegisterNotBuilt("LGACCPRD", "LGMENU");
}

}  // namespace books
