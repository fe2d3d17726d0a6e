// LGBANK, a bank statement imported from the nominal ledger menu: the
// statement and its rules file asked for, the lines not imported before
// shown as a posting run on the posting screen, where a line may be
// amended or taken out, and the run posted as a typed one is, with the
// statement's lines (those taken out too) recorded in BANKSEEN in the same
// update, so that none comes back.
#pragma once

#include "library/context.h"

namespace books {

void RunBankReview(Context& context);

}  // namespace books
