// The balance check of a posting run and its correction dialogue.
#pragma once

#include "postingrun/posting_run.h"

namespace books {

// Returns true once the run balances, false when the operator cancels the
// run (confirmed with "Y").
bool BalanceRun(PostingProgram& program);

}  // namespace books
