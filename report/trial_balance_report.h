// `acct report SESSIONFILE --trial-balance [--csv]`: the nominal trial
// balance on standard output for scripts, read while no terminal writes
// the ledger, as `acct check` reads it. Nothing is written to the books.
#pragma once

#include <chrono>
#include <iosfwd>

#include "library/session_context.h"
#include "storage/file_lock.h"

namespace books {

enum class ReportFormat { kText, kCsv };

// The status when the report is written but its totals do not agree (said
// on `err`, naming the first account out of step).
inline constexpr int kExitTotalsDisagree = 1;

// Writes the trial balance of `session`'s ledger to `out` and returns the
// exit status: 0, kExitTotalsDisagree, 5 when the ledger cannot be read or
// is damaged, 6 when a writer kept it longer than `patience` (nothing is
// written to `out` then).
int ReportTrialBalance(const SessionContext& session, ReportFormat format,
                       std::ostream& out, std::ostream& err,
                       std::chrono::milliseconds patience = kLockPatience);

}  // namespace books
