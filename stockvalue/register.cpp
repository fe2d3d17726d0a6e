/*
 * Ties INVALUE to RunStockValuationProgram, so that the registry can find it.
 */
#include "stockvalue/register.h"

#include "stockvalue/valuation_program.h"

namespace books {

void RegisterStockValuation(ProgramRegistry& registry) {
  registry.Register(INVALUE, RunStockValuationProgram);
}

}  // namespace books
