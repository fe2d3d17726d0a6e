/*
 * Ties the identifier LGREVERS to RunRunReversal in the registry passed in.
 */
#include "runreversal/register.h"

#include "runreversal/run_reversal.h"

namespace books {

void RegisterRunReversal(ProgramRegistry& registry) {
  registry.Register(LGREVERS, RunRunReversal);
}

}  // namespace books
