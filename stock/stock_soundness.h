// Whether the stock side's files are sound, judged without opening
// anything for writing: STOCK's control records and category sizes against
// the file, the unit table, the movement file STKMOVE (each movement an
// item of STOCK), the VAT rate table, and a stock item save left
// unfinished.
#pragma once

#include <vector>

#include "library/finding.h"
#include "library/session_context.h"
#include "storage/file_system.h"
#include "storage/journal.h"

namespace books {

// An update of the ledger committed but not yet all in the files, which
// may name STOCK, UNITS and STKMOVE too: its journal (beside the account file)
// and what it holds.
struct LedgerCommitted {
  std::string journal_path;
  const Journal* journal = nullptr;
};

// An unfinished save's journal, then every finding on STOCK, UNITS,
// STKMOVE (each movement an item of STOCK) and VATRATES, judged as the
// committed updates left will leave them once finished:
// `ledger`'s first (it leads in the lock order), then STOCK's own. A
// ledger update that names STOCK, UNITS or STKMOVE is reported on that
// file.
std::vector<Finding> CheckStockFiles(FileSystem& disk,
                                     const SessionContext& session,
                                     const LedgerCommitted& ledger = {});

// Whether the purchase ledger's two files that INITEM reads are fit for
// it: both regular files of whole records, PTRAN holding record 1 with the
// supplier count, SUPPNA at least as many supplier records as that count.
// Nothing more of them is judged: they belong to the purchase ledger.
std::vector<Finding> CheckSupplierFiles(FileSystem& disk,
                                        const SessionContext& session);

}  // namespace books
