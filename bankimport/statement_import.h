// `acct import`: a bank statement, by its rules, posted as posting runs of
// LGPOST's kind in one whole update of the ledger, its "NOMINAL POSTINGS"
// reports printed once the update has landed, and the lines it posts
// recorded in BANKSEEN in the same update, so that no line is posted twice.
#pragma once

#include <ostream>

#include "bankimport/import_request.h"
#include "library/session_context.h"
#include "platform/platform.h"

namespace books {

// The exit statuses beyond the common ones (library/runtime.h).
inline constexpr int kExitImportRefused = 1;  // the statement or rules
inline constexpr int kExitImportBusy = 6;     // the ledger kept in use

// Imports the statement into the books of `session` on `platform` (its
// printer, keys and door set up by the caller). Says on `out` how many
// lines were posted, left out as already imported and placed in suspense;
// on `err` why nothing was posted.
int ImportStatement(Platform& platform, SessionContext& session,
                    const ImportRequest& request, std::ostream& out,
                    std::ostream& err);

}  // namespace books
