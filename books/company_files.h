// The company's files as updates ask for them (books/company_file.h), and
// the places where updates hold them and an update cut short may have left
// its journal.
#pragma once

#include <string>
#include <vector>

#include "books/company_file.h"
#include "library/context.h"
#include "nominal/nominal_ledger.h"

namespace books {

// The account and posting files of `ledger`, open under its numbers.
CompanyFile LedgerPart(const NominalLedger& ledger);
// STOCK, open under kStockFile (stock/stock_file.h).
CompanyFile StockFilePart(Context& context);
// UNITS, open (for its locks) under `file_number`.
CompanyFile UnitTablePart(int file_number);
// STKMOVE, open under kMovementFile (stock/movement_run.h). It is only
// ever changed together with STOCK, which leads its updates, so it keeps
// no journal of its own; its place in CompanyLockPlaces has none.
CompanyFile MovementFilePart();

// A file whose write byte updates hold, in its place in the lock order:
// opened under a number of the recovery's own when the program has not
// opened it. `journal_path` is where an update led by it keeps its journal
// (empty when none can be led by it).
struct LockPlace {
  CompanyLockOrder rank;
  std::string file_path;
  int record_length = 0;
  std::string journal_path;
  // What the file is, for a refusal ("nominal account file").
  std::string what;
};
// Every place, in the lock order. The ledger's and the stock file's
// journals are where the older builds kept theirs, so what they left is
// found here too.
std::vector<LockPlace> CompanyLockPlaces(const SessionContext& session);

}  // namespace books
