#include "stock/stock_soundness.h"

#include <set>

#include "library/left_update.h"
#include "stock/stock_file.h"
#include "stock/supplier_files.h"
#include "stock/unit_table.h"
#include "storage/file_system.h"
#include "storage/journal.h"

namespace books {

namespace {

using Record = std::vector<std::uint8_t>;

Record RecordAt(const std::string& bytes, int n) {
  const std::size_t at = static_cast<std::size_t>(n - 1) * kStockRecordLength;
  return Record(bytes.begin() + static_cast<long>(at),
                bytes.begin() + static_cast<long>(at + kStockRecordLength));
}

void CheckCodes(const std::string& path, const StockCategoryTable& table,
                std::vector<Finding>& findings) {
  std::set<std::string> seen;
  for (std::size_t i = 0; i < table.categories.size(); ++i) {
    const std::string& code = table.categories[i].code;
    const std::string where = "category " + std::to_string(i + 1);
    if (!IsStockCategoryCode(code))
      findings.push_back(Finding{
          Severity::kMismatch, path, where,
          "its code \"" + code + "\" is not one or two capital letters"});
    else if (!seen.insert(code).second)
      findings.push_back(
          Finding{Severity::kMismatch, path, where,
                  "its code " + code + " is an earlier category's code"});
  }
}

void CheckStock(FileSystem& disk, const SessionContext& session,
                std::vector<Finding>& findings) {
  const std::string path = session.stock_path + kStockFileName;
  // The control records are all that is read.
  const FileHead head = disk.ReadHead(path, 3L * kStockRecordLength);
  auto add = [&](Severity severity, const std::string& where,
                 const std::string& problem) {
    findings.push_back(Finding{severity, path, where, problem});
  };
  if (!head.ok) return add(Severity::kDamage, "", head.problem);
  const long records = head.probe.size / kStockRecordLength;
  if (records < kFirstItemRecord - 1)
    return add(Severity::kDamage, "",
               "it holds " + std::to_string(records) +
                   " records, fewer than its 3 control records");
  const Outcome<StockCategoryTable> read =
      BuildCategoryTable(RecordAt(head.bytes, 1), RecordAt(head.bytes, 2),
                         RecordAt(head.bytes, 3), records);
  if (!read.ok())
    return add(Severity::kDamage, "control records", read.reason());
  CheckCodes(path, read.value(), findings);
  if (head.probe.size % kStockRecordLength != 0)
    add(Severity::kMismatch, "",
        "it ends in a part record of " +
            std::to_string(head.probe.size % kStockRecordLength) + " bytes");
}

void CheckUnits(FileSystem& disk, const SessionContext& session,
                std::vector<Finding>& findings) {
  const std::string path = UnitTablePath(session);
  const Outcome<UnitTable> read = ReadUnitTable(disk, path);
  if (!read.ok())
    findings.push_back(Finding{Severity::kDamage, path, "", read.reason()});
}

// The file's head (up to `max_bytes`) when it is a regular file; otherwise
// a finding says what it is. A file of fewer than `least` records is given
// `too_short` as its problem.
FileHead Examine(FileSystem& disk, const std::string& path, long max_bytes,
                 int record_length, long least, const std::string& too_short,
                 std::vector<Finding>& findings) {
  FileHead head = disk.ReadHead(path, max_bytes);
  auto add = [&](Severity severity, const std::string& problem) {
    findings.push_back(Finding{severity, path, "", problem});
  };
  if (!head.ok) {
    add(Severity::kDamage, head.problem);
  } else if (head.probe.size < least * record_length) {
    add(Severity::kDamage, too_short);
    head.ok = false;
  } else if (const long part = head.probe.size % record_length; part != 0) {
    add(Severity::kMismatch,
        "it ends in a part record of " + std::to_string(part) + " bytes");
  }
  return head;
}

}  // namespace

std::vector<Finding> CheckSupplierFiles(FileSystem& disk,
                                        const SessionContext& session) {
  std::vector<Finding> findings;
  const std::string counts = session.ledger_path + kSupplierTransactionFileName;
  const FileHead count_file = Examine(
      disk, counts, kSupplierCountRecordLength, kSupplierCountRecordLength, 1,
      "it has no record 1 with the supplier count", findings);
  const int supplier_count =
      count_file.ok ? DecodeSupplierCount(Record(count_file.bytes.begin(),
                                                 count_file.bytes.end()))
                    : 0;
  const std::string names = session.ledger_path + kSupplierNameFileName;
  const FileHead name_file =
      Examine(disk, names, 0, kSupplierRecordLength, 0, "", findings);
  const long suppliers = name_file.probe.size / kSupplierRecordLength;
  if (name_file.ok && suppliers < supplier_count)
    findings.push_back(Finding{Severity::kDamage, names, "",
                               "it holds " + std::to_string(suppliers) +
                                   " suppliers, fewer than " +
                                   std::to_string(supplier_count) +
                                   ", the supplier count in " + counts});
  return findings;
}

std::vector<Finding> CheckStockFiles(FileSystem& disk,
                                     const SessionContext& session) {
  const std::string journal = session.stock_path + kStockFileName + ".JNL";
  // A save writes item records only, never the control records judged
  // here, so what the files will be once it is in need not be worked out.
  std::vector<Finding> findings = LeftUpdateFindings(
      JudgeLeftJournal(disk, journal), journal, "an update of the stock file",
      "the next start of the stock item program (INITEM)");
  CheckStock(disk, session, findings);
  CheckUnits(disk, session, findings);
  return findings;
}

}  // namespace books
