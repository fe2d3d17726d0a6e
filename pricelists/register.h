#pragma once

#include "library/runtime.h"

namespace books {

// INPRICE and INAGENT, the stock menu's price lists.
void RegisterPriceLists(ProgramRegistry& registry);

}  // namespace books
