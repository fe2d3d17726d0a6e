/*
 * Gathers the register functions of the separate parts into one call, so that a caller can fill a
 * registry in a single step; a new part has to have its header included and its call added here.
 */
#include "startup/all_programs.h"

#include "accountsproduction/register.h"
#include "assets/register.h"
#include "balancesheet/register.h"
#include "monthend/register.h"
#include "posting/register.h"
#include "profitloss/register.h"
#include "siblings/register.h"
#include "stockitems/register.h"
#include "stockmenu/register.h"
#include "trading/register.h"
#include "units/register.h"

namespace books {

void RegisterAllPrograms(ProgramRegistry& registry) {
  RegisterSiblings(registry);
  RegisterStockMenu(registry);
  RegisterStockItems(registry);
  RegisterUnits(registry);
  RegisterPosting(registry);
  RegisterMonthEnd(registry);
  RegisterYearStart(registry);
  RegisterTrading(registry);
  RegisterProfitLoss(registry);
  RegisterBalanceSheet(registry);
  RegisterAssets(registry);
}

}  // namespace books
