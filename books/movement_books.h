// The start of a movement run outside the movement screen: what the run
// is checked against (the options, the stock settings, the date of the
// last month end, the ledger where stock is joined to it, the category
// table with STOCK opened as file 1 and any update a program left cut
// short finished, the purchase ledger's suppliers), read in INMOVE's
// order, and the program values its report is printed with, as INMOVE
// sets them.
#pragma once

#include "base/outcome.h"
#include "library/context.h"
#include "stock/movement_run.h"

namespace books {

// The books, or the refusal (the file, what is wrong, and that nothing
// has been changed; busy when another terminal keeps a ledger file
// alone). Call after ProgramStart.
Outcome<MovementBooks, RunRefusal> OpenMovementBooks(Context& context);

}  // namespace books
