/*
 * Ties the program name LGACCPRD to its entry function in the caller's registry.
 */
#include "yearstart/register.h"

#include "yearstart/accounts_production.h"

namespace books {

void RegisterYearStart(ProgramRegistry& registry) {
  registry.Register("LGACCPRD", AccountsProduction);
}

}  // namespace books
