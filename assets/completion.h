// The end of a final accounts production run: the year is closed. (A draft
// run is undone by RestoreDraftRun of the nominal year-end work file.)
#pragma once

#include "assets/assets_state.h"

namespace books {

// Ledger sheets, brought-forward balances, an empty posting file, the
// closing values reversed as the first postings of the new year. The
// caller prints the trial balance once the year's close is in the files.
void CloseYear(AssetsState& state);

}  // namespace books
