// BXENQ: the parts explosion on the screen. For an assembly and a quantity
// to build: every line at every level with the quantities multiplied
// through, each component's stock on hand and its shortfall, the cost of
// the build and how many could be built from the stock on hand. And the
// reverse: every assembly, at every level, that takes a component.
#pragma once

#include "library/context.h"

namespace books {

void RunPartsEnquiryProgram(Context& context);

}  // namespace books
