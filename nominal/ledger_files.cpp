#include "nominal/ledger_files.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "library/left_update.h"
#include "nominal/record_codec.h"
#include "storage/file_system.h"
#include "storage/journal.h"

namespace books {

namespace {

// As many account records as an account count can name.
constexpr long kMostAccountRecords = 32767;

// The two parts are joined as they stand, so nominal_path has to bring its own trailing separator.
std::string AccountFilePath(const SessionContext& session) {
  return session.nominal_path + session.account_file_name;
}

std::string PostingFilePath(const SessionContext& session) {
  return session.nominal_path + session.posting_file_name;
}

// Every whole `length`-byte record of `bytes`, decoded.
template <typename Decode>
auto Decoded(const std::string& bytes, int length, Decode decode) {
  // The call inside decltype is never run; it only names the decoder's return type, so the empty
  // record is harmless.
  std::vector<decltype(decode(RecordBytes{}))> records;
  const std::size_t size = static_cast<std::size_t>(length);
  records.reserve(bytes.size() / size);
  RecordBytes record(size);
  // A partial record at the end is not decoded: 130 bytes at length 64 give two records and leave
  // 2 bytes over. The caller sees the leftover through the file size kept in the image.
  for (std::size_t at = 0; at + size <= bytes.size(); at += size) {
    std::memcpy(record.data(), bytes.data() + at, size);
    records.push_back(decode(record));
  }
  return records;
}

// The records a committed update holds for `path`, laid over the file as
// read (see LayOverRecords).
void LayOver(const Journal* committed, const std::string& path, long limit,
             FileHead& file) {
  if (committed != nullptr) LayOverRecords(*committed, path, limit, file);
}

}  // namespace

std::string LedgerJournalPath(const SessionContext& session) {
  return AccountFilePath(session) + ".JNL";
}

std::string YearEndFilePath(const SessionContext& session) {
  return session.nominal_path + "FYETRANS";
}

std::string CloseRecordPath(const SessionContext& session) {
  return session.nominal_path + "FYECLOSE";
}

LedgerRead ReadLedgerFilesAsStored(FileSystem& disk,
                                   const SessionContext& session,
                                   const Journal* committed,
                                   std::string& posting_records) {
  LedgerRead read;
  LedgerImage& image = read.image;
  image.account_path = AccountFilePath(session);
  image.posting_path = PostingFilePath(session);
  image.account_count = session.account_count;
  // Records beyond account_count are read too: one with postings or a
  // balance is damage the checks must see.
  const long accounts =
      std::max<long>(session.account_count, kMostAccountRecords);
  Outcome<FileHead> account_read =
      disk.ReadHead(image.account_path, accounts * kAccountRecordLength);
  if (!account_read.ok()) {
    read.findings.push_back(Finding{Severity::kDamage, image.account_path, "",
                                    account_read.reason()});
    return read;
  }
  FileHead& account_file = account_read.value();
  LayOver(committed, image.account_path, accounts * kAccountRecordLength,
          account_file);
  image.account_bytes = account_file.probe.size;
  image.accounts =
      Decoded(account_file.bytes, kAccountRecordLength,
              [](const RecordBytes& r) { return DecodeAccount(r); });
  const long posting_limit =
      static_cast<long>(kMaxPostingRecord) * kPostingRecordLength;
  Outcome<FileHead> posting_read =
      disk.ReadHead(image.posting_path, posting_limit);
  FileHead posting_file;
  if (posting_read.ok()) {
    posting_file = std::move(posting_read.value());
    LayOver(committed, image.posting_path, posting_limit, posting_file);
  } else if (disk.Probe(image.posting_path).kind != FileKind::kMissing) {
    // A posting file there but not readable is damage; one not there yet
    // is a ledger with no postings.
    image.posting_file_exists = true;
    read.findings.push_back(Finding{Severity::kDamage, image.posting_path, "",
                                    posting_read.reason()});
    return read;
  }
  image.posting_file_exists = posting_read.ok();
  image.posting_bytes = posting_file.probe.size;
  if (posting_file.bytes.size() >=
      static_cast<std::size_t>(kPostingRecordLength))
    image.control = DecodeControlRecord(
        RecordBytes(posting_file.bytes.begin(),
                    posting_file.bytes.begin() + kPostingRecordLength));
  posting_records = std::move(posting_file.bytes);
  return read;
}

LedgerRead ReadLedgerFiles(FileSystem& disk, const SessionContext& session,
                           const Journal* committed) {
  std::string posting_records;
  LedgerRead read =
      ReadLedgerFilesAsStored(disk, session, committed, posting_records);
  read.image.postings =
      Decoded(posting_records, kPostingRecordLength,
              [](const RecordBytes& r) { return DecodePosting(r); });
  return read;
}

std::vector<Finding> CheckLedgerFiles(FileSystem& disk,
                                      const SessionContext& session,
                                      const Journal* committed) {
  // The postings stay as read and are decoded as the chains reach them:
  // the start of every program that changes the ledger judges the whole
  // posting file, and a decoded copy of it would be most of the program's
  // memory.
  std::string posting_records;
  LedgerRead read =
      ReadLedgerFilesAsStored(disk, session, committed, posting_records);
  if (!read.findings.empty()) return read.findings;
  return CheckLedger(read.image, posting_records);
}

namespace {

// Whether the year-end work file is there once a committed update is in
// the files: the update may write it or remove it.
bool WorkFileAfter(FileSystem& disk, const std::string& work_file,
                   const Journal* committed) {
  // The disk gives the starting answer. Each text or removal entry for this path then overrides it
  // in journal order, so the last one decides.
  bool there = disk.Probe(work_file).kind != FileKind::kMissing;
  if (committed != nullptr)
    for (const JournalEntry& entry : committed->entries)
      if (entry.path == work_file && entry.kind != JournalEntry::Kind::kRecord)
        there = entry.kind == JournalEntry::Kind::kText;
  return there;
}

}  // namespace

std::vector<Finding> UnfinishedNominalWork(FileSystem& disk,
                                           const SessionContext& session,
                                           const LeftJournal& left) {
  std::vector<Finding> findings = LeftUpdateFindings(
      left, LedgerJournalPath(session), "an update of the nominal ledger",
      "the next program that opens the ledger (LGPOST, LGMONTH or "
      "LGACCPRD)");
  const std::string work_file = YearEndFilePath(session);
  // A journal in another state than whole is not counted on to be carried out, so the work file is
  // then judged by the disk alone.
  const Journal* committed =
      left.state == LeftJournal::State::kWhole ? &left.journal : nullptr;
  if (WorkFileAfter(disk, work_file, committed))
    findings.push_back(Finding{
        Severity::kMismatch, work_file, "",
        "an accounts production run did not finish; start accounts "
        "production (LGACCPRD), which offers to put the ledger back or to "
        "delete the work file"});
  return findings;
}

std::string LedgerRefusal(FileSystem& disk, const SessionContext& session) {
  // No committed update is passed, so the files are judged as they are on disk; a left journal has
  // to be finished before this call.
  const std::vector<Finding> findings = CheckLedgerFiles(disk, session);
  const Finding* damage = FirstDamage(findings);
  // Findings without damage, such as a mere mismatch, do not keep the program out.
  if (damage == nullptr) return "";
  std::string message = "The nominal ledger is damaged and cannot be used:\n" +
                        damage->file + "\n" +
                        (damage->where.empty() ? "" : damage->where + ": ") +
                        damage->problem +
                        ".\nNothing has been changed. acct check on the "
                        "session file lists every problem.";
  return message;
}

}  // namespace books
