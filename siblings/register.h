// Stand-ins for the programs outside the suite that the suite starts or is
// started by: the top menu, the nominal ledger menu, the partnership
// balance sheet and the further stock programs of the stock menu.
#pragma once

#include "library/runtime.h"

namespace books {

void RegisterSiblings(ProgramRegistry& registry);

}  // namespace books
