// The amend dialogue of INITEM: the operator calls up an item by its stock
// item number, sees its 18 fields, changes them one at a time by field
// number, and ends the item with "E" (save), "C" (discard) or "D" (clear
// the item to a free record and save it).
#pragma once

#include "library/context.h"
#include "stockitems/stock_program.h"

namespace books {

// Runs until "E" at the stock item number prompt.
void RunAmendDialogue(Context& context, const StockProgramState& program);

}  // namespace books
