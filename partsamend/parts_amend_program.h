// BXAMEND: the parts explosion file kept. The operator chooses an assembly
// and adds, amends and deletes its component lines, each line a stock item
// with the quantity one assembly takes and a work step; or prints the
// structure of one assembly or of every one, indented by level, with the
// costs rolled up from the parts.
#pragma once

#include "library/context.h"

namespace books {

void RunPartsAmendProgram(Context& context);

}  // namespace books
