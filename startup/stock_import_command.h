// `acct stock-import`: its command line, the session file read, and the
// platform an import runs on (stockimport/stock_import.h).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "startup/command_arguments.h"

namespace books {

// acct stock-import SESSIONFILE MOVEMENTS.csv [--dry-run]
int RunStockImportCommand(const CommandArguments& arguments, std::ostream& out,
                          std::ostream& errors);

}  // namespace books
