// Registers the menus of the system around the suite: TOPMENU and LGMENU.
#pragma once

#include "library/runtime.h"

namespace books {

void RegisterMenus(ProgramRegistry& registry);

}  // namespace books
