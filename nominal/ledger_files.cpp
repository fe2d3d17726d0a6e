#include "nominal/ledger_files.h"

#include <algorithm>
#include <cstring>

#include "library/file_locks.h"
#include "nominal/ledger_update.h"
#include "nominal/record_codec.h"
#include "platform/file_system.h"

namespace books {

namespace {

std::string AccountFilePath(const SessionContext& session) {
  return session.nominal_path + session.account_file_name;
}

std::string PostingFilePath(const SessionContext& session) {
  return session.nominal_path + session.posting_file_name;
}

// Every whole `length`-byte record of `bytes`, decoded.
template <typename Decode>
auto Decoded(const std::string& bytes, int length, Decode decode) {
  std::vector<decltype(decode(RecordBytes{}))> records;
  const std::size_t size = static_cast<std::size_t>(length);
  records.reserve(bytes.size() / size);
  RecordBytes record(size);
  for (std::size_t at = 0; at + size <= bytes.size(); at += size) {
    std::memcpy(record.data(), bytes.data() + at, size);
    records.push_back(decode(record));
  }
  return records;
}

}  // namespace

std::string YearEndFilePath(const SessionContext& session) {
  return session.nominal_path + "FYETRANS";
}

LedgerRead ReadLedgerFiles(FileSystem& disk, const SessionContext& session) {
  LedgerRead read;
  LedgerImage& image = read.image;
  image.account_path = AccountFilePath(session);
  image.posting_path = PostingFilePath(session);
  image.account_count = session.account_count;
  const long accounts = std::max<long>(session.account_count, 0);
  const FileHead account_file =
      disk.ReadHead(image.account_path, accounts * kAccountRecordLength);
  if (!account_file.ok) {
    read.findings.push_back(Finding{Severity::kDamage, image.account_path, "",
                                    account_file.problem});
    return read;
  }
  image.account_bytes = account_file.probe.size;
  image.accounts =
      Decoded(account_file.bytes, kAccountRecordLength,
              [](const RecordBytes& r) { return DecodeAccount(r); });
  const FileHead posting_file =
      disk.ReadHead(image.posting_path, static_cast<long>(kMaxPostingRecord) *
                                            kPostingRecordLength);
  image.posting_file_exists = posting_file.probe.kind != FileKind::kMissing;
  if (!posting_file.ok && image.posting_file_exists) {
    read.findings.push_back(Finding{Severity::kDamage, image.posting_path, "",
                                    posting_file.problem});
    return read;
  }
  image.posting_bytes = posting_file.probe.size;
  image.postings =
      Decoded(posting_file.bytes, kPostingRecordLength,
              [](const RecordBytes& r) { return DecodePosting(r); });
  if (!image.postings.empty())
    image.control = DecodeControlRecord(
        RecordBytes(posting_file.bytes.begin(),
                    posting_file.bytes.begin() + kPostingRecordLength));
  return read;
}

std::vector<Finding> CheckLedgerFiles(FileSystem& disk,
                                      const SessionContext& session) {
  LedgerRead read = ReadLedgerFiles(disk, session);
  if (!read.findings.empty()) return read.findings;
  return CheckLedger(read.image);
}

std::vector<Finding> UnfinishedNominalWork(FileSystem& disk,
                                           const SessionContext& session) {
  std::vector<Finding> findings;
  const std::string journal = AccountFilePath(session) + ".JNL";
  if (disk.Probe(journal).kind != FileKind::kMissing)
    findings.push_back(Finding{
        Severity::kMismatch, journal, "",
        "an update of the nominal ledger did not finish; start the posting "
        "run (LGPOST) or the month end (LGMONTH) and it is finished before "
        "anything else"});
  const std::string work_file = YearEndFilePath(session);
  if (disk.Probe(work_file).kind != FileKind::kMissing)
    findings.push_back(Finding{
        Severity::kMismatch, work_file, "",
        "an accounts production run did not finish; start accounts "
        "production (LGACCPRD), which offers to put the ledger back or to "
        "delete the work file"});
  return findings;
}

namespace {

// The account file held for writing for as long as the start judges the
// files. A missing account file is not opened (a start never creates one):
// the judgement refuses it anyway.
struct StartHold {
  StartHold(Context& context, NominalLedger& ledger, int handle)
      : context(context), handle(handle) {
    if (!context.platform.disk.IsRegularFile(ledger.AccountFilePath())) return;
    ledger.OpenAccountFile(handle);
    refusal = HoldForWriting(context, handle);
    held = refusal.empty();
  }
  ~StartHold() {
    if (held) EndWriting(context, handle);
  }
  Context& context;
  int handle;
  bool held = false;
  std::string refusal;
};

}  // namespace

std::string LedgerRefusal(FileSystem& disk, const SessionContext& session) {
  const std::vector<Finding> findings = CheckLedgerFiles(disk, session);
  const Finding* damage = FirstDamage(findings);
  if (damage == nullptr) return "";
  std::string message = "The nominal ledger is damaged and cannot be used:\n" +
                        damage->file + "\n" +
                        (damage->where.empty() ? "" : damage->where + ": ") +
                        damage->problem +
                        ".\nNothing has been changed. acct check on the "
                        "session file lists every problem.";
  return message;
}

LoadResult NominalLedger::OpenCheckedFiles(int account_handle,
                                           int posting_handle) {
  LoadResult check = CheckAccountCount();
  if (!check.ok) return check;
  {
    // Another terminal may be committing a run at this very moment: the
    // files are judged, and a run left cut short finished, only while this
    // program holds them for writing, so that no commit is half-way.
    StartHold hold(context_, *this, account_handle);
    if (!hold.refusal.empty()) return LoadResult{false, hold.refusal};
    const std::string left = FinishLeftUpdate(context_, *this, account_handle);
    if (!left.empty()) return LoadResult{false, left};
    const std::string refusal =
        LedgerRefusal(context_.platform.disk, context_.session);
    if (!refusal.empty()) return LoadResult{false, refusal};
  }
  OpenAccountFile(account_handle);
  check = CheckAccountFile();
  if (!check.ok) return check;
  OpenPostingFile(posting_handle);
  return CheckPostingFile();
}

}  // namespace books
