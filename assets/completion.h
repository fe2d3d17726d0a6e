// The end of accounts production: a draft run puts the ledger back as it
// was before LGACCPRD started; a final run closes the year.
#pragma once

#include "assets/assets_state.h"

namespace books {

// Every account's balance and posting chain, and the posting count, back
// from the work file's copy.
void RestoreDraftRun(AssetsState& state);

// Ledger sheets, brought-forward balances, an empty posting file, the
// closing values reversed as the first postings of the new year and the
// trial balance.
void CloseYear(AssetsState& state);

}  // namespace books
