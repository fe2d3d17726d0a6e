// The marking of a reconciliation that agrees: in one update holding the
// ledger, the books are read again, the statement reconciled with them,
// and only when it still agrees and leaves no statement line outside the
// ledger are its marks added to BANKSEEN and the update committed.
// Anything else changes nothing.
#pragma once

#include <functional>
#include <string>

#include "bankstatement/imported_lines.h"
#include "bankstatement/statement_lines.h"
#include "library/context.h"
#include "reconcile/statement_reconciliation.h"

namespace books {

struct MarkingOutcome {
  std::string refusal;  // why nothing was marked; empty when marked
  bool fault = false;   // the books could not be read, not the statement
  ReconciliationMarks marks;
};

// Marks the reconciliation of `statement` in the books of `context`.
// `show`, when given, gets the reconciliation as it stands under the hold,
// before anything is marked (the command writes its report then). Raises
// FileInUse when another program keeps the ledger past the patience, and
// FileFault as every update does; nothing is marked then either.
MarkingOutcome MarkReconciliation(
    Context& context, const StatementLines& statement,
    const ReconcileRequest& request,
    const std::function<void(const ReconciledStatement&)>& show = nullptr);

}  // namespace books
