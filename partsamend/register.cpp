/*
 * Enters RunPartsAmendProgram in the given registry under BXAMEND.
 */
#include "partsamend/register.h"

#include "partsamend/parts_amend_program.h"

namespace books {

void RegisterPartsAmend(ProgramRegistry& registry) {
  registry.Register(BXAMEND, RunPartsAmendProgram);
}

}  // namespace books
