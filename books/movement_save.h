// The save of a movement run (stock/movement_run.h), typed into INMOVE or
// read by `acct stock-import`: one whole update of STOCK, the movement file
// and, where the company joins stock to the ledger (stock_ledger = yes),
// the nominal ledger's postings of the run's value (stock/movement_postings.h).
#pragma once

#include <vector>

#include "base/outcome.h"
#include "library/context.h"
#include "nominal/nominal_ledger.h"
#include "stock/movement_run.h"

namespace books {

// The ledger's files as a movement run has them, beside STOCK (file 1),
// the movement file (file 2) and the parts explosion file (file 3) of a
// job booked from its ticket.
inline constexpr LedgerFileNumbers kMovementLedgerFiles{5, 6};

// The start of a run of a company that joins stock to the ledger: the
// ledger's files opened and judged (an update left cut short finished
// first), the run's accounts found in the chart, and the files taken for
// use beside the posting terminals, so that the month end waits for the
// run. Nothing when the company keeps its stock apart; otherwise the
// refusal (busy when another terminal keeps a file alone), nothing
// changed.
Outcome<void, RunRefusal> OpenMovementLedger(Context& context,
                                             const StockSettings& settings);

// Saves the run whole, in line order (a program that did not open the
// ledger at its start, where stock is joined to it, has it opened here), and
// prints its movement report (with the ledger's postings under it) once it has
// landed. STOCK, the movement file and the ledger are held for writing, in the
// one lock order, while the run is worked out on what they hold then, so that a
// run saved meanwhile on another terminal is built on, never lost. A line
// that the stock now refuses refuses the run ("Line 3: ..."), and so do a
// movement file that cannot be read, a posting file without room and a
// file another program keeps; nothing is written then, and a company
// without a movement file is left without one (the first run saved makes
// it, under the hold).
// A trial (MovementRunMode::kTrial) works everything out the same way,
// under the same hold, lets the files go without writing anything (a
// company without a movement file is not given one) and then prints the
// same report. The refusal says which line, or that a file was busy.
Outcome<SavedRun, RunRefusal> SaveMovementRun(
    Context& context, const MovementBooks& books,
    const std::vector<MovementLine>& lines,
    MovementRunMode mode = MovementRunMode::kSave);

}  // namespace books
