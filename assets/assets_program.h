// LGASSETS: the last program of accounts production. Prints the schedule
// of assets, then undoes a draft run or closes the year, deletes the
// year-end work file and returns to the nominal menu.
#pragma once

#include "library/context.h"

namespace books {

void ScheduleOfAssets(Context& context);

}  // namespace books
