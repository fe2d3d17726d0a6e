/*
 * Pairs the program id with AccountsProduction, the function run under it.
 */
#include "accountsproduction/register.h"

#include "accountsproduction/accounts_production.h"

namespace books {

void RegisterAccountsProduction(ProgramRegistry& registry) {
  registry.Register(LGACCPRD, AccountsProduction);
}

}  // namespace books
