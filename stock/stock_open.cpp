/*
 * Opens STOCK as file 1 and returns its category table, or a refusal worded for the operator. Both
 * ways in look for a problem with the file before opening it and end in ReadTable, which reads the
 * control records and has BuildCategoryTable judge them. OpenStockFile also finishes an update
 * left cut short, between the opening and the reading.
 */
#include "stock/stock_open.h"

#include "library/file_request.h"
#include "library/left_update.h"

namespace books {

namespace {

RefusalReason Refused(const std::string& path, const std::string& problem) {
  return RefusedWith("The file " + std::string(kStockFileName) +
                     " cannot be used: " + problem + ".\n" + path +
                     "\nNothing has been changed.");
}

std::vector<std::uint8_t> ReadRecord(Context& context, long n) {
  FileRequest(context, "R", kStockFile, "", 0, n);
  // The record is returned as a copy, because the next read of file 1 uses the same buffer.
  return FileBuffer(context, kStockFile);
}

Outcome<StockCategoryTable> ReadTable(Context& context,
                                      const std::string& path) {
  // The count is tested before any read, so that records 1 to 3 are known to exist.
  const long records = context.platform.files.RecordCount(kStockFile);
  if (records < kFirstItemRecord - 1)
    return Refused(path, "it holds " + std::to_string(records) +
                             " records, fewer than its 3 control records");
  const std::vector<std::uint8_t> r1 = ReadRecord(context, 1);
  const std::vector<std::uint8_t> r2 = ReadRecord(context, 2);
  const std::vector<std::uint8_t> r3 = ReadRecord(context, 3);
  Outcome<StockCategoryTable> table = BuildCategoryTable(r1, r2, r3, records);
  if (!table.ok()) return Refused(path, table.reason());
  return table;
}

}  // namespace

Outcome<StockCategoryTable> OpenStockFile(Context& context) {
  const std::string path = context.session.stock_path + kStockFileName;
  if (const std::string problem = FileProblem(context.platform.disk, path);
      !problem.empty())
    return Refused(path, problem);
  FileRequest(context, "O", kStockFile, path, kStockRecordLength);
  // What another program left cut short in a journal that names STOCK is
  // finished before the file is read.
  if (const Outcome<void> left = FinishAndTellUpdatesLeftFor(context, path);
      !left.ok())
    return RefusedWith(left.reason());
  // ReadTable comes last because it takes the record count as well as the control records, and
  // both must be those of the file after a left update is finished.
  return ReadTable(context, path);
}

Outcome<StockCategoryTable> OpenStockFileToRead(Context& context) {
  const std::string path = context.session.stock_path + kStockFileName;
  if (const std::string problem = FileProblem(context.platform.disk, path);
      !problem.empty())
    return Refused(path, problem);
  context.platform.files.OpenReadOnly(kStockFile, path, kStockRecordLength);
  return ReadTable(context, path);
}

}  // namespace books
