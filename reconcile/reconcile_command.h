// `acct report SESSIONFILE --reconcile STATEMENT.csv --rules RULES
// [--closing-balance X] [--mark]`: the "BANK RECONCILIATION" report on
// standard output. The books are only read, unless --mark asks for a
// reconciliation that agrees to be recorded in BANKSEEN, in one whole
// update under the ledger's hold, so that the next report starts from it.
#pragma once

#include <ostream>

#include "library/session_context.h"
#include "platform/platform.h"
#include "reconcile/statement_reconciliation.h"

namespace books {

// The exit statuses beyond the common ones (library/runtime.h).
inline constexpr int kExitNotReconciled = 1;  // or refused: said on `err`
inline constexpr int kExitReconcileBusy = 6;  // the ledger kept in use

// Writes the report of `request` against the books of `session` on
// `platform` to `out` and returns 0 when the statement agrees with the
// ledger (and, with `mark`, is marked), kExitNotReconciled when it does
// not or is refused (why on `err`; nothing marked), 5 on a fault, 6 when
// the ledger was kept busy.
int ReconcileStatementCommand(Platform& platform, SessionContext& session,
                              const ReconcileRequest& request, bool mark,
                              std::ostream& out, std::ostream& err);

}  // namespace books
