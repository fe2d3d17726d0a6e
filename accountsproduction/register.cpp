/*
 * Ties LGACCPRD to AccountsProduction in the registry the caller passes in.
 */
#include "accountsproduction/register.h"

#include "accountsproduction/accounts_production.h"

namespace books {

void RegisterYearStart(ProgramRegistry& registry) {
  registry.Register(LGACCPRD, AccountsProduction);
}

}  // namespace books
