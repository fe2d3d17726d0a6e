/*
 * Ties LGASSETS to ScheduleOfAssets in the registry passed in.
 */
#include "assets/register.h"

#include "assets/assets_program.h"

namespace books {

void RegisterAssets(ProgramRegistry& registry) {
  registry.Register(LGASSETS, ScheduleOfAssets);
}

}  // namespace books
