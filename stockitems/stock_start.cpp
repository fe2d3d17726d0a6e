#include "library/file_request.h"
#include "library/left_update.h"
#include "library/message_screen.h"
#include "stock/unit_table_refusal.h"
#include "stockitems/stock_program.h"
#include "stockitems/suppliers.h"

namespace books {

namespace {

[[noreturn]] void Refuse(Context& context, const StockProgramState& state,
                         const std::string& file, const std::string& path,
                         const std::string& problem) {
  RefuseToStart(context, EntryTitle(state.options),
                "The file " + file + " cannot be used: " + problem + ".\n" +
                    path + "\nNothing has been changed.",
                INMAIN);
}

// Opens an existing file; a missing one is refused rather than created.
void OpenExisting(Context& context, const StockProgramState& state,
                  const std::string& file, const std::string& path, int number,
                  int record_length) {
  if (const std::string problem = FileProblem(context.platform.disk, path);
      !problem.empty())
    Refuse(context, state, file, path, problem);
  FileRequest(context, "O", number, path, record_length);
}

std::vector<std::uint8_t> ReadRecord(Context& context, int number, long n) {
  FileRequest(context, "R", number, "", 0, n);
  return FileBuffer(context, number);
}

void OpenStock(Context& context, StockProgramState& state) {
  const std::string path = context.session.stock_path + kStockFileName;
  OpenExisting(context, state, kStockFileName, path, kStockFile,
               kStockRecordLength);
  // A save cut short, or an update of the ledger and STOCK together, is
  // finished before the file is read.
  if (const Outcome<void> left = FinishAndTellUpdatesLeftFor(context, path);
      !left.ok())
    RefuseToStart(context, EntryTitle(state.options), left.reason(), INMAIN);
  const long records = context.platform.files.RecordCount(kStockFile);
  if (records < kFirstItemRecord - 1)
    Refuse(context, state, kStockFileName, path,
           "it holds " + std::to_string(records) +
               " records, fewer than its 3 control records");
  const std::vector<std::uint8_t> r1 = ReadRecord(context, kStockFile, 1);
  const std::vector<std::uint8_t> r2 = ReadRecord(context, kStockFile, 2);
  const std::vector<std::uint8_t> r3 = ReadRecord(context, kStockFile, 3);
  const Outcome<StockCategoryTable> read =
      BuildCategoryTable(r1, r2, r3, records);
  if (!read.ok()) Refuse(context, state, kStockFileName, path, read.reason());
  state.categories = read.value();
}

void ReadSupplierCount(Context& context, StockProgramState& state) {
  const std::string path =
      context.session.ledger_path + kSupplierTransactionFileName;
  OpenExisting(context, state, kSupplierTransactionFileName, path,
               kSupplierFile, kSupplierCountRecordLength);
  if (context.platform.files.RecordCount(kSupplierFile) < 1)
    Refuse(context, state, kSupplierTransactionFileName, path,
           "it has no record 1 with the supplier count");
  std::vector<std::uint8_t> record = ReadRecord(context, kSupplierFile, 1);
  state.supplier_count = DecodeSupplierCount(record);
  FileRequest(context, "C", kSupplierFile);
}

void OpenSupplierNames(Context& context, const StockProgramState& state) {
  const std::string path = context.session.ledger_path + kSupplierNameFileName;
  OpenExisting(context, state, kSupplierNameFileName, path, kSupplierFile,
               kSupplierRecordLength);
  const long records = context.platform.files.RecordCount(kSupplierFile);
  if (records < state.supplier_count)
    Refuse(context, state, kSupplierNameFileName, path,
           "it holds " + std::to_string(records) + " suppliers, fewer than " +
               std::to_string(state.supplier_count));
}

}  // namespace

void OpenStockFiles(Context& context, StockProgramState& state) {
  context.values.sign_suffixes = SignSuffixTable{"-", " ", " "};
  const std::string units_path = UnitTablePath(context.session);
  const Outcome<UnitTable> units =
      ReadUnitTable(context.platform.disk, units_path);
  if (!units.ok())
    RefuseUnitTable(context, EntryTitle(state.options), units_path,
                    units.reason(), INMAIN);
  state.units = units.value();
  OpenStock(context, state);
  // The supplier ledger's file names go into the session once its files
  // have been found usable, so that a refused start leaves the session as
  // it came.
  ReadSupplierCount(context, state);
  OpenSupplierNames(context, state);
  context.session.ledger_name_file = kSupplierNameFileName;
  context.session.ledger_control_file = "SUPPCTRL";
  context.session.ledger_transaction_file = kSupplierTransactionFileName;
}

}  // namespace books
