// The company's files as updates ask for them (books/company_file.h), and
// the places where an update cut short may have left its journal.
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

// A journal an update may have left, with the file that leads it.
struct JournalPlace {
  CompanyLockOrder rank;
  std::string journal_path;
  std::string file_path;  // the leading file, opened to hold it
  int record_length = 0;
};
// Every place, in the lock order. The ledger's and the stock file's are
// where the older builds kept their journals, so what they left is found
// here too.
std::vector<JournalPlace> JournalPlaces(const SessionContext& session);

}  // namespace books
