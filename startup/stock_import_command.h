// `acct stock-import`: its command line, the session file read, and the
// platform an import runs on (stockimport/stock_import.h).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace books {

// acct stock-import SESSIONFILE MOVEMENTS.csv [--dry-run]
int RunStockImportCommand(const std::vector<std::string>& args,
                          std::ostream& out, std::ostream& errors);

extern const char kUsageStockImport[];

}  // namespace books
