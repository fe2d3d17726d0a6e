// The start of a movement run outside the movement screen: what the run
// is checked against (the options, the stock settings, the category table
// with STOCK opened as file 1 and any update a program left cut short
// finished, the purchase ledger's suppliers), and the program values its
// report is printed with, as INMOVE sets them.
#pragma once

#include "base/outcome.h"
#include "library/context.h"
#include "stock/movement_run.h"

namespace books {

// The books, or the words of a refusal (the file, what is wrong, and that
// nothing has been changed). Call after ProgramStart.
Outcome<MovementBooks> OpenMovementBooks(Context& context);

}  // namespace books
