/*
 * Ties INMOVE to RunStockMovementProgram, so the registry can find it.
 */
#include "stockmove/register.h"

#include "stockmove/movement_program.h"

namespace books {

void RegisterStockMovement(ProgramRegistry& registry) {
  registry.Register(INMOVE, RunStockMovementProgram);
}

}  // namespace books
