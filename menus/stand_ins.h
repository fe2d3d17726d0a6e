// Stand-ins for the programs of the accounting system around the suite
// that are not built here: the partnership balance sheet and the further
// stock programs of the stock menu. A stand-in takes only a name that no
// program has, so a program built for one of these names replaces its
// stand-in without any change here.
#pragma once

#include "library/runtime.h"

namespace books {

// Registers a stand-in for each of those names that `registry` does not
// know yet: called after every built program is registered.
void RegisterStandIns(ProgramRegistry& registry);

}  // namespace books
