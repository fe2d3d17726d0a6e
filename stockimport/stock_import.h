// `acct stock-import SESSIONFILE MOVEMENTS.csv [--dry-run]`: a file of
// stock movements (stock/movement_csv.h) saved as one movement run, by
// the same run that INMOVE saves (stock/movement_run.h): the same checks,
// the same whole update of STOCK and the movement file, the same movement
// report on the session's printer. Any row the run would refuse refuses
// the file, every such row named by line, column and reason, and nothing
// changes. --dry-run checks and reports the run, and saves nothing.
#pragma once

#include <iosfwd>
#include <string>

#include "library/session_context.h"
#include "platform/platform.h"

namespace books {

// The exit statuses beside those of the session (library/runtime.h):
// a file refused, nothing changed; the stock kept busy by another
// terminal all the time the import waited.
inline constexpr int kExitImportRefused = 1;
inline constexpr int kExitImportBusy = 6;

// The name the import goes by in the notes of who holds a file.
inline constexpr char kStockImportName[] = "STOCK-IMPORT";

struct StockImportRequest {
  std::string csv_path;
  bool dry_run = false;
};

// Runs the import on `platform` as the start of a session would: an update
// a stopped program left is finished first (said on `err`). The run's
// report goes to the platform's printer; `out` gets one line saying what
// was done. Returns the exit status.
int ImportStockMovements(SessionContext& session, Platform& platform,
                         const StockImportRequest& request, std::ostream& out,
                         std::ostream& err);

}  // namespace books
