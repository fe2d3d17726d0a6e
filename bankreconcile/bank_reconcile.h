// LGRECON, the reconciliation of a bank statement from the nominal ledger
// menu: the statement, its rules and (when it has no balance column) its
// closing balance asked for, the "BANK RECONCILIATION" report printed, its
// verdict shown, and one that agrees marked in BANKSEEN when the operator
// says so. Returns to LGMENU.
#pragma once

#include "library/context.h"

namespace books {

void RunBankReconcile(Context& context);

}  // namespace books
