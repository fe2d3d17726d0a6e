/*
 * Collects findings on the stock files and on two supplier files, carrying on to the next file
 * when one is damaged. Committed journals are laid over what is read from STOCK, UNITS and
 * STKMOVE, so those are judged as they will stand after recovery. The category table built from
 * STOCK's control records is handed on to the movement check, which needs it to tell whether an
 * item exists. Damage means a file could not be used as read; a mismatch is something wrong in a
 * file that could still be interpreted.
 */
#include "stock/stock_soundness.h"

#include <limits>
#include <optional>
#include <set>

#include "library/left_update.h"
#include "stock/movement_file.h"
#include "stock/stock_file.h"
#include "stock/supplier_files.h"
#include "stock/unit_table.h"
#include "stock/vat_rates.h"
#include "storage/file_system.h"
#include "storage/journal.h"

namespace books {

namespace {

using Record = std::vector<std::uint8_t>;

// Records count from 1, so record 3 starts two record lengths into the bytes. There is no bounds
// check: the caller must first make sure that the record is there in full.
Record RecordAt(const std::string& bytes, int n) {
  const std::size_t at = static_cast<std::size_t>(n - 1) * kStockRecordLength;
  return Record(bytes.begin() + static_cast<long>(at),
                bytes.begin() + static_cast<long>(at + kStockRecordLength));
}

// A code of the wrong form is reported for its form only and is not remembered, so a second copy
// of it is not also called a duplicate. Where a valid code occurs three times, the second and the
// third are each reported.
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

// The journals whose updates are committed and not yet all in the files, in
// the order their recovery finishes them.
using Committed = std::vector<const Journal*>;

// The category table, when the control records describe the file.
std::optional<StockCategoryTable> CheckStock(FileSystem& disk,
                                             const SessionContext& session,
                                             const Committed& committed,
                                             std::vector<Finding>& findings) {
  const std::string path = session.stock_path + kStockFileName;
  // The control records are all that is read.
  const long limit = 3L * kStockRecordLength;
  Outcome<FileHead> read_head = disk.ReadHead(path, limit);
  auto add = [&](Severity severity, const std::string& where,
                 const std::string& problem) {
    findings.push_back(Finding{severity, path, where, problem});
  };
  if (!read_head.ok()) {
    add(Severity::kDamage, "", read_head.reason());
    return std::nullopt;
  }
  FileHead& head = read_head.value();
  // The journals go on before the size is used, because the record count below must be that of the
  // file after recovery.
  for (const Journal* journal : committed)
    LayOverRecords(*journal, path, limit, head);
  // The division drops a part record at the end; the remainder is reported further down. This test
  // also protects the RecordAt calls, which need three whole records.
  const long records = head.probe.size / kStockRecordLength;
  if (records < kFirstItemRecord - 1) {
    add(Severity::kDamage, "",
        "it holds " + std::to_string(records) +
            " records, fewer than its 3 control records");
    return std::nullopt;
  }
  const Outcome<StockCategoryTable> read =
      BuildCategoryTable(RecordAt(head.bytes, 1), RecordAt(head.bytes, 2),
                         RecordAt(head.bytes, 3), records);
  if (!read.ok()) {
    add(Severity::kDamage, "control records", read.reason());
    return std::nullopt;
  }
  CheckCodes(path, read.value(), findings);
  // A part record is only a mismatch: the whole records before it still give a usable table, which
  // is returned all the same.
  if (head.probe.size % kStockRecordLength != 0)
    add(Severity::kMismatch, "",
        "it ends in a part record of " +
            std::to_string(head.probe.size % kStockRecordLength) + " bytes");
  return read.value();
}

// The movement file as the movement runs and the valuation read it (as the
// committed updates will leave it), and every movement naming an item the
// stock file has.
void CheckMovements(FileSystem& disk, const SessionContext& session,
                    const Committed& committed,
                    const std::optional<StockCategoryTable>& table,
                    std::vector<Finding>& findings) {
  const std::string path = session.stock_path + kMovementFileName;
  bool named = false;
  // A journal that names the file counts as much as the file itself, since a first movement run
  // may be committed before the file exists on disk.
  for (const Journal* journal : committed)
    named = named || NamesFile(*journal, path);
  if (!named && !disk.Exists(path)) return;  // no movement saved yet
  FileHead file;
  // When only a journal has the file, the head stays empty and the journals below fill it.
  if (disk.Exists(path)) {
    Outcome<FileHead> read_file =
        disk.ReadHead(path, std::numeric_limits<long>::max());
    if (!read_file.ok()) {
      findings.push_back(
          Finding{Severity::kDamage, path, "", read_file.reason()});
      return;
    }
    file = std::move(read_file.value());
  }
  // A first run's update makes the file: what it will hold is all in the
  // journal.
  for (const Journal* journal : committed)
    LayOverRecords(*journal, path, std::numeric_limits<long>::max(), file);
  const Outcome<MovementHistory> read = DecodeMovementFile(file.bytes, path);
  if (!read.ok()) {
    std::string problem = read.reason();
    // The reason may go on to a second line after a full stop, and a finding is kept to one line.
    // If there is no such break, find gives npos and substr keeps the whole text.
    problem = problem.substr(0, problem.find(".\n"));
    findings.push_back(Finding{Severity::kDamage, path, "", problem});
    return;
  }
  if (file.bytes.size() % kMovementRecordLength != 0)
    findings.push_back(
        Finding{Severity::kMismatch, path, "",
                "it ends in a part record of " +
                    std::to_string(file.bytes.size() % kMovementRecordLength) +
                    " bytes"});
  // Without a table no item can be looked up. CheckStock has already reported why there is none,
  // so nothing is added here.
  if (!table) return;
  const std::vector<Movement>& movements = read.value().movements;
  for (std::size_t i = 0; i < movements.size(); ++i) {
    const Movement& m = movements[i];
    const int category = table->Find(m.category);
    // The category is tested first, since a negative index must not reach the table. Sequence 1 is
    // the category's title record, so items run from 2 up to the size: in a category of size 10,
    // sequences 2 to 10 are accepted, 1 and 11 reported.
    if (category >= 0 &&
        m.sequence <=
            table->categories[static_cast<std::size_t>(category)].size &&
        m.sequence >= 2)
      continue;
    // The first movement, index 0, is reported as record 2.
    findings.push_back(
        Finding{Severity::kMismatch, path, "record " + std::to_string(i + 2),
                "its item " + m.category + std::to_string(m.sequence) +
                    " is not an item of " + kStockFileName});
  }
}

void CheckVatRates(FileSystem& disk, const SessionContext& session,
                   std::vector<Finding>& findings) {
  const std::string path = VatRatePath(session);
  const Outcome<VatRateTable> read = ReadVatRates(disk, path);
  if (read.ok()) return;
  // The reason names the file on a line of its own; one line is wanted.
  std::string problem = read.reason();
  // The text is cut only where the break is followed by this very path, so a reason worded
  // otherwise is kept whole.
  if (const std::size_t named = problem.find(".\n" + path);
      named != std::string::npos)
    problem.erase(named);
  findings.push_back(Finding{Severity::kDamage, path, "", problem});
}

void CheckUnits(FileSystem& disk, const SessionContext& session,
                const Committed& committed, std::vector<Finding>& findings) {
  const std::string path = UnitTablePath(session);
  const JournalEntry* change = nullptr;
  // Each later journal with a change replaces the earlier choice, so the text judged is the one
  // the last recovery leaves. The pointer looks into the journal, which has to outlive its use
  // below.
  for (const Journal* journal : committed)
    if (const JournalEntry* last = LastTextChange(*journal, path))
      change = last;
  // Three cases: no journal changes the table, so it is read from disk; the last change removes
  // it, which is refused; or the last change carries the new text, which is parsed straight from
  // the journal without looking at the disk.
  const Outcome<UnitTable> read =
      change == nullptr ? ReadUnitTable(disk, path)
      : change->kind == JournalEntry::Kind::kRemove
          ? Outcome<UnitTable>(RefusedWith("it is removed by the update"))
          : ParseUnitTable(
                std::string(change->data.begin(), change->data.end()));
  if (!read.ok())
    findings.push_back(Finding{Severity::kDamage, path, "", read.reason()});
}

// A committed update of the ledger that also changes `path`: said on the
// file, since the file is judged here as that update will leave it.
void ReportLedgerUpdate(const LedgerCommitted& ledger, const std::string& path,
                        std::vector<Finding>& findings) {
  if (ledger.journal == nullptr || !NamesFile(*ledger.journal, path)) return;
  findings.push_back(Finding{
      Severity::kMismatch, path, "",
      "an update of the ledger and this file, committed in " +
          ledger.journal_path +
          ", is not yet all in it; the next program that opens the ledger or "
          "the stock file writes it in whole before anything else, and the "
          "file is judged here as it will be then"});
}

// The file's head (up to `max_bytes`) when it is a regular file of at
// least `least` records (else `too_short` refuses it); a finding says what
// is wrong, a part record at its end included.
Outcome<FileHead> Examine(FileSystem& disk, const std::string& path,
                          long max_bytes, int record_length, long least,
                          const std::string& too_short,
                          std::vector<Finding>& findings) {
  // The size is judged from the probe and not from the bytes read, so `max_bytes` may be smaller
  // than the file, or 0 when only the size matters.
  Outcome<FileHead> head = disk.ReadHead(path, max_bytes);
  auto add = [&](Severity severity, const std::string& problem) {
    findings.push_back(Finding{severity, path, "", problem});
  };
  if (!head.ok()) {
    add(Severity::kDamage, head.reason());
    return head;
  }
  const long size = head.value().probe.size;
  // With `least` 1 and records of 32 bytes, 31 bytes are refused as too short, while 33 are
  // accepted and give a mismatch for 1 byte over. With `least` 0 this test cannot fail.
  if (size < least * record_length) {
    add(Severity::kDamage, too_short);
    return RefusedWith(too_short);
  }
  if (const long part = size % record_length; part != 0)
    add(Severity::kMismatch,
        "it ends in a part record of " + std::to_string(part) + " bytes");
  return head;
}

}  // namespace

std::vector<Finding> CheckSupplierFiles(FileSystem& disk,
                                        const SessionContext& session) {
  std::vector<Finding> findings;
  const std::string counts = session.ledger_path + kSupplierTransactionFileName;
  // Only the first record is read, as the count is all that is wanted from this file.
  const Outcome<FileHead> count_file = Examine(
      disk, counts, kSupplierCountRecordLength, kSupplierCountRecordLength, 1,
      "it has no record 1 with the supplier count", findings);
  // When the count cannot be had it is taken as 0, so the comparison below adds no second finding
  // about a count nobody could read. The name file is still examined for itself.
  const int supplier_count =
      count_file.ok()
          ? DecodeSupplierCount(Record(count_file.value().bytes.begin(),
                                       count_file.value().bytes.end()))
          : 0;
  const std::string names = session.ledger_path + kSupplierNameFileName;
  // No bytes are asked for: the number of suppliers follows from the file's size alone.
  const Outcome<FileHead> name_file =
      Examine(disk, names, 0, kSupplierRecordLength, 0, "", findings);
  const long suppliers =
      name_file.ok() ? name_file.value().probe.size / kSupplierRecordLength : 0;
  // A count of 12 with a name file of 1280 bytes, which is 10 records, is damage. More records
  // than the count are accepted.
  if (name_file.ok() && suppliers < supplier_count)
    findings.push_back(Finding{Severity::kDamage, names, "",
                               "it holds " + std::to_string(suppliers) +
                                   " suppliers, fewer than " +
                                   std::to_string(supplier_count) +
                                   ", the supplier count in " + counts});
  return findings;
}

std::vector<Finding> CheckStockFiles(FileSystem& disk,
                                     const SessionContext& session,
                                     const LedgerCommitted& ledger) {
  const std::string journal = session.stock_path + kStockFileName + ".JNL";
  const LeftJournal left = JudgeLeftJournal(disk, journal);
  std::vector<Finding> findings =
      LeftUpdateFindings(left, journal, "an update of the stock file",
                         "the next start of the stock item program (INITEM)");
  // The list holds pointers into `ledger` and `left`, so both must live until the last check is
  // done. The ledger's journal goes first because the checks apply the list in order, and that has
  // to be the order of recovery.
  Committed committed;
  if (ledger.journal != nullptr) committed.push_back(ledger.journal);
  // Only a whole journal is laid over the files. One left in another state has no effect on how
  // they are judged, though LeftUpdateFindings is still given it.
  if (left.state == LeftJournal::State::kWhole)
    committed.push_back(&left.journal);
  ReportLedgerUpdate(ledger, session.stock_path + kStockFileName, findings);
  ReportLedgerUpdate(ledger, UnitTablePath(session), findings);
  ReportLedgerUpdate(ledger, session.stock_path + kMovementFileName, findings);
  // This has to come before the movement check, which takes its table.
  const std::optional<StockCategoryTable> table =
      CheckStock(disk, session, committed, findings);
  CheckUnits(disk, session, committed, findings);
  CheckMovements(disk, session, committed, table, findings);
  CheckVatRates(disk, session, findings);
  return findings;
}

}  // namespace books
