#include "units/register.h"

namespace books {

void RegisterUnits(ProgramRegistry& registry) {
  registry.RegisterNotBuilt("INUNITS", "INMAIN");
}

}  // namespace books
