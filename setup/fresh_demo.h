// `acct demo --fresh`: the demonstration company made anew in its folder.
#pragma once

#include <string>

#include "setup/calendar_date.h"
#include "setup/new_company.h"

namespace books {

// Makes the demonstration company anew in `folder`. The new company is
// made in a folder beside it first; only once it is whole does it take the
// old folder's place, and only then is the old folder, with all it held,
// removed. Nothing outside `folder` is changed, and a failure leaves the
// old folder as it was. A `folder` that is not a real folder (a file or a
// link) is refused.
SetupOutcome MakeDemoAfresh(FileSystem& disk, const std::string& folder,
                            const CalendarDate& today);

}  // namespace books
