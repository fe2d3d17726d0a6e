/*
 * Ties the program name LGMONTH to RunMonthEnd in the registry.
 */
#include "monthend/register.h"

#include "monthend/month_end.h"

namespace books {

void RegisterMonthEnd(ProgramRegistry& registry) {
  registry.Register(LGMONTH, RunMonthEnd);
}

}  // namespace books
