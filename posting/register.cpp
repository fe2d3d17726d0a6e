#include "posting/register.h"

namespace books {

void RegisterPosting(ProgramRegistry& registry) {
  registry.RegisterNotBuilt("LGPOST", "LGMENU");
}

}  // namespace books
