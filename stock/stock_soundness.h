// Whether the stock side's files are sound, judged without opening
// anything for writing: STOCK's control records and category sizes against
// the file, the unit table, and a stock item save left unfinished.
#pragma once

#include <vector>

#include "library/finding.h"
#include "library/session_context.h"
#include "platform/file_system.h"

namespace books {

// An unfinished save's journal, then every finding on STOCK and UNITS.
std::vector<Finding> CheckStockFiles(FileSystem& disk,
                                     const SessionContext& session);

}  // namespace books
