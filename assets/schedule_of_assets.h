// The schedule of assets: each fixed asset group's written down value,
// acquisitions, disposals and depreciation, rolled into the group's first
// account, and the same for goodwill.
#pragma once

#include "assets/assets_state.h"

namespace books {

void PrintScheduleOfAssets(AssetsState& state);

}  // namespace books
