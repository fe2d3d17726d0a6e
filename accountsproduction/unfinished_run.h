// A year-end work file left by an accounts production run that did not
// finish. In a draft run it is the only record of the ledger as it stood
// before that run, so a new run must not write over it unasked.
#pragma once

#include <string>

#include "accountsproduction/production_state.h"

namespace books {

// When FYETRANS is there, says so before anything is written and lets the
// operator choose: "R" (a draft copy that fits the ledger) puts the ledger
// back as it was before that run and deletes the file, "D" deletes it and
// keeps the ledger as it is, "E" goes back to LGMENU with nothing changed
// (and does not return). A final run's file is left only by an earlier
// version's final run cut short, whose year is part closed: the screen
// says so and what to do, and "D" deletes it only once the operator
// answers that the ledger has been put right. A draft copy of the ledger exactly as it stands,
// left by a run that stopped before it posted anything, is deleted without
// asking. Returns a note of what was done for the start screen, or "".
std::string SettleUnfinishedRun(ProductionState& state);

}  // namespace books
