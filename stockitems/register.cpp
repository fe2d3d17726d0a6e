/*
 * Ties the program name INITEM to its entry function, RunStockItemProgram.
 */
#include "stockitems/register.h"

#include "stockitems/stock_program.h"

namespace books {

void RegisterStockItems(ProgramRegistry& registry) {
  registry.Register(INITEM, RunStockItemProgram);
}

}  // namespace books
