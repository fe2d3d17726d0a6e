/*
 * Maps both program names to one shared routine, so either choice runs the same code.
 */
#include "pricelists/register.h"

#include "pricelists/price_list_program.h"

namespace books {

void RegisterPriceLists(ProgramRegistry& registry) {
  registry.Register(INPRICE, RunPriceListProgram);
  registry.Register(INAGENT, RunPriceListProgram);
}

}  // namespace books
