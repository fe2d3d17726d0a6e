#include "assets/register.h"

namespace books {

void RegisterAssets(ProgramRegistry& registry) {
  registry.RegisterNotBuilt("LGASSETS", "LGMENU");
}

}  // namespace books
