/*
 * Ties the id LGPOST to RunPostingProgram in the given registry.
 */
#include "posting/register.h"

#include "posting/lgpost.h"

namespace books {

void RegisterPosting(ProgramRegistry& registry) {
  registry.Register(LGPOST, RunPostingProgram);
}

}  // namespace books
