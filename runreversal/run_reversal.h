// LGREVERS: the reversal of a posting run, from LGMENU. The runs posted
// since the month end are listed (from the run register, and found among
// the postings no entry accounts for); the operator chooses one, sees its
// postings and confirms, and its reversal is posted as a new run, each
// posting's side swapped and its reference marked, in one update with its
// register entry, its "NOMINAL POSTINGS" report printed only once the
// update is in the books. A run is reversed once only.
#pragma once

#include "library/context.h"

namespace books {

void RunRunReversal(Context& context);

}  // namespace books
