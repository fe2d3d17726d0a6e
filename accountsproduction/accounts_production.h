// LGACCPRD: the start of the year-end accounts production chain. Takes the
// mode, the period and the closing values, posts them, keeps the
// depreciation rates and profit shares, posts the depreciation, prints the
// trial balance of the final accounts and passes on to LGTRADE with the
// nominal files left open.
#pragma once

#include "library/context.h"

namespace books {

void AccountsProduction(Context& context);

}  // namespace books
