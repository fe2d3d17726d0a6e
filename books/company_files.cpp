#include "books/company_files.h"

#include "nominal/ledger.h"
#include "nominal/ledger_files.h"
#include "stock/movement_file.h"
#include "stock/movement_run.h"
#include "stock/stock_file.h"
#include "stock/unit_table.h"

namespace books {

CompanyFile LedgerPart(const NominalLedger& ledger) {
  return CompanyFile{CompanyLockOrder::kLedger, ledger.AccountHandle(),
                     ledger.JournalPath(), false};
}

CompanyFile StockFilePart(Context& context) {
  return CompanyFile{CompanyLockOrder::kStockFile, kStockFile,
                     StockJournalPath(context), false};
}

CompanyFile UnitTablePart(int file_number) {
  return CompanyFile{CompanyLockOrder::kUnitTable, file_number, "", true};
}

CompanyFile MovementFilePart() {
  return CompanyFile{CompanyLockOrder::kMovements, kMovementFile, "", false};
}

std::vector<LockPlace> CompanyLockPlaces(const SessionContext& session) {
  const std::string stock = session.stock_path + kStockFileName;
  const std::string ledger = LedgerJournalPath(session);
  return {
      {CompanyLockOrder::kLedger,
       ledger.substr(0, ledger.size() - std::string(".JNL").size()),
       kAccountRecordLength, ledger, "nominal account file"},
      {CompanyLockOrder::kStockFile, stock, kStockRecordLength, stock + ".JNL",
       "stock file"},
      // Replaced whole, it leads no journal; an update of it with other
      // files is in theirs. Opened for its locks only.
      {CompanyLockOrder::kUnitTable, UnitTablePath(session), 1, "",
       "unit table"},
      // Changed only in STOCK's updates, whose journal names it: it leads
      // none, but is held with the rest while one is finished.
      {CompanyLockOrder::kMovements, session.stock_path + kMovementFileName,
       kMovementRecordLength, "", "stock movement file"},
  };
}

}  // namespace books
