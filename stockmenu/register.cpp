/*
 * Ties the program name INMAIN to its entry function, RunStockMenu.
 */
#include "stockmenu/register.h"

#include "stockmenu/stock_menu.h"

namespace books {

void RegisterStockMenu(ProgramRegistry& registry) {
  registry.Register(INMAIN, RunStockMenu);
}

}  // namespace books
