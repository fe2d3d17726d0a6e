/*
 * Checks PARTS in stages and collects findings as it goes, except that a file which cannot be read
 * as lines ends the check with one damage finding, there being nothing left to test.
 * CheckPartsFile drives it: it tests the file's length, hands the decoded lines to CheckItems,
 * then looks for structures that loop. CheckItems reads STOCK whole into memory and asks NotInUse
 * about the items the lines name.
 */
#include "stock/parts_soundness.h"

#include <set>

#include "stock/parts_explosion.h"
#include "stock/parts_file.h"
#include "stock/stock_file.h"

namespace books {

namespace {

using Record = std::vector<std::uint8_t>;

Record RecordAt(const std::string& bytes, long n) {
  // Records count from 1, so record 4 starts at byte 384 (3 * 128). The record must lie wholly
  // within `bytes`; the callers test that first.
  const std::size_t at = static_cast<std::size_t>(n - 1) * kStockRecordLength;
  return Record(bytes.begin() + static_cast<long>(at),
                bytes.begin() + static_cast<long>(at + kStockRecordLength));
}

// Why `item` is no item in use in STOCK, or nothing when it is one.
std::string NotInUse(const std::string& stock, const StockCategoryTable& table,
                     const PartsItem& item) {
  const int index = table.Find(item.category);
  if (index < 0) return "there is no category " + item.category;
  const StockCategory& category =
      table.categories[static_cast<std::size_t>(index)];
  // Tested before the record number is worked out: in a category of 10 records, sequence 11 would
  // otherwise land on the title record of the next category.
  if (item.sequence > category.size)
    return "category " + item.category + " has " +
           std::to_string(category.size) + " records";
  const long record = table.RecordNumber(index, item.sequence);
  if (record * kStockRecordLength > static_cast<long>(stock.size()))
    return "its record lies beyond the end of STOCK";
  // The default options will do, because IsFree looks just at the description, which is the same
  // bytes in both item layouts.
  if (DecodeItem(RecordAt(stock, record), StockOptions{}).IsFree())
    return "its record is free (UNUSED)";
  return "";
}

void CheckItems(FileSystem& disk, const SessionContext& session,
                const std::string& path, const std::vector<PartsLine>& lines,
                std::vector<Finding>& findings) {
  const std::optional<std::string> stock =
      disk.ReadWhole(session.stock_path + kStockFileName);
  // The division drops a part record at the end. A missing STOCK counts as 0 records and ends the
  // item check without a finding.
  const long records =
      stock ? static_cast<long>(stock->size()) / kStockRecordLength : 0;
  // STOCK's own findings say what is wrong with it.
  if (records < kFirstItemRecord - 1) return;
  const Outcome<StockCategoryTable> table = BuildCategoryTable(
      RecordAt(*stock, 1), RecordAt(*stock, 2), RecordAt(*stock, 3), records);
  if (!table.ok()) return;
  std::set<PartsItem> told;
  for (std::size_t i = 0; i < lines.size(); ++i)
    for (const PartsItem& item : {lines[i].assembly, lines[i].component}) {
      // `told` holds the items already found wrong, so each of those is reported once, at the
      // first line that names it.
      if (told.count(item)) continue;
      const std::string why = NotInUse(*stock, table.value(), item);
      if (why.empty()) continue;
      told.insert(item);
      // lines[0] is record 2, since record 1 is the control record.
      findings.push_back(Finding{
          Severity::kMismatch, path, "record " + std::to_string(i + 2),
          "it names " + item.Code() + ", which is no item in use: " + why});
    }
}

}  // namespace

std::vector<Finding> CheckPartsFile(FileSystem& disk,
                                    const SessionContext& session) {
  std::vector<Finding> findings;
  const std::string path = session.stock_path + kPartsFileName;
  if (!disk.Exists(path)) return findings;
  const Outcome<std::vector<PartsLine>> read = ReadPartsFile(disk, path);
  if (!read.ok()) {
    // The reason names the file on a line of its own; the finding names it
    // once.
    std::string problem = read.reason();
    problem = problem.substr(0, problem.find('\n'));
    findings.push_back(Finding{Severity::kDamage, path, "", problem});
    return findings;
  }
  const FileProbe probe = disk.Probe(path);
  // A file of 200 bytes has 8 left over (200 - 3 * 64).
  if (probe.size % kPartsRecordLength != 0)
    findings.push_back(Finding{
        Severity::kMismatch, path, "",
        "it ends in a part record of " +
            std::to_string(probe.size % kPartsRecordLength) + " bytes"});
  CheckItems(disk, session, path, read.value(), findings);
  const Outcome<void> sound = PartsStructures(read.value()).CheckAllAcyclic();
  if (!sound.ok())
    findings.push_back(Finding{Severity::kMismatch, path, "", sound.reason()});
  return findings;
}

}  // namespace books
