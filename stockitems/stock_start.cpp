/*
 * Opens the files that the stock item program needs and fills its state, or ends on a refusal
 * screen. The stock files come first, then the supplier count, then the supplier names, whose
 * number of records is checked against that count. The session's ledger file names are set last,
 * after the checks have passed.
 */
#include "library/file_request.h"
#include "library/message_screen.h"
#include "stock/stock_program_start.h"
#include "stockitems/stock_program.h"
#include "stockitems/suppliers.h"

namespace books {

namespace {

// Does not return, so the callers go on without testing for failure. The title shown follows the
// stock or product wording in the options.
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
  // The test must come before the open request, which is made only when no problem is reported.
  if (const std::string problem = FileProblem(context.platform.disk, path);
      !problem.empty())
    Refuse(context, state, file, path, problem);
  FileRequest(context, "O", number, path, record_length);
}

// Reads record n into the file's buffer and hands the buffer back, so the file must be open under
// this number.
std::vector<std::uint8_t> ReadRecord(Context& context, int number, long n) {
  FileRequest(context, "R", number, "", 0, n);
  return FileBuffer(context, number);
}

// Borrows the file number that the supplier names use later. The count is read, and the file
// closed again, before OpenSupplierNames runs.
void ReadSupplierCount(Context& context, StockProgramState& state) {
  const std::string path =
      context.session.ledger_path + kSupplierTransactionFileName;
  OpenExisting(context, state, kSupplierTransactionFileName, path,
               kSupplierFile, kSupplierCountRecordLength);
  // An empty file has no record 1 to read, so it is refused before the read.
  if (context.platform.files.RecordCount(kSupplierFile) < 1)
    Refuse(context, state, kSupplierTransactionFileName, path,
           "it has no record 1 with the supplier count");
  std::vector<std::uint8_t> record = ReadRecord(context, kSupplierFile, 1);
  state.supplier_count = DecodeSupplierCount(record);
  // Frees the number for OpenSupplierNames, which opens its file under the same one.
  FileRequest(context, "C", kSupplierFile);
}

void OpenSupplierNames(Context& context, const StockProgramState& state) {
  const std::string path = context.session.ledger_path + kSupplierNameFileName;
  OpenExisting(context, state, kSupplierNameFileName, path, kSupplierFile,
               kSupplierRecordLength);
  const long records = context.platform.files.RecordCount(kSupplierFile);
  // More records than the count are accepted: with a count of 12, a file of 12 or 15 records
  // passes and one of 10 is refused.
  if (records < state.supplier_count)
    Refuse(context, state, kSupplierNameFileName, path,
           "it holds " + std::to_string(records) + " suppliers, fewer than " +
               std::to_string(state.supplier_count));
}

}  // namespace

void OpenStockFiles(Context& context, StockProgramState& state) {
  // The options in the state must already be filled, since they choose the title passed on here.
  StockProgramFiles files =
      OpenStockProgramFiles(context, EntryTitle(state.options));
  state.units = std::move(files.units);
  state.categories = std::move(files.categories);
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
