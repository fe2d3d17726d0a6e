// The books as a reconciliation reads them: for a report, in one read
// between the writes of other terminals; for a marking, through the reads
// of the update that holds the ledger.
#pragma once

#include <chrono>
#include <string>

#include "library/context.h"
#include "nominal/nominal_ledger.h"
#include "reconcile/statement_reconciliation.h"

namespace books {

struct ReconcileBooksRead {
  bool ok = false;
  bool busy = false;  // a writer kept the ledger all the patience long
  std::string reason;
  ReconcileBooks books;
};

// The ledger as one snapshot (nominal/ledger_snapshot.h), with BANKSEEN
// and MONTHEND read before and after it until neither changed meanwhile:
// an import or a month end changes them in the update that changes the
// ledger, so the three then belong together. Nothing is written.
ReconcileBooksRead ReadReconcileBooks(Context& context,
                                      std::chrono::milliseconds patience);

// The books through `ledger`, whose files the caller's update holds.
Outcome<ReconcileBooks> HeldReconcileBooks(Context& context,
                                           NominalLedger& ledger);

// nominal_path + BANKSEEN.
std::string SeenFilePath(const SessionContext& session);

}  // namespace books
