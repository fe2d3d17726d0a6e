/*
 * Reads the account and posting files as one consistent picture for programs that only look at the
 * ledger. The account file is opened read-only and locked shared while the journal is judged and
 * both files are read; the checks run after the lock has gone, on the copy in memory. A refusal
 * carries its reason in place of a snapshot, marked busy when the lock could not be had in time.
 * AccountChain then follows one account's postings through a finished snapshot.
 */
#include "nominal/ledger_snapshot.h"

#include "nominal/ledger_files.h"
#include "nominal/record_codec.h"
#include "storage/file_lock.h"
#include "storage/journal.h"

namespace books {
namespace {

std::string Said(const Finding& finding) {
  return finding.file + ": " +
         (finding.where.empty() ? "" : finding.where + ": ") + finding.problem;
}

// The account file held against writers while it is read; closed again
// however the read ends.
class WritersHeldOff {
 public:
  // Built only once the open has succeeded, because the destructor closes the number on every way
  // out.
  WritersHeldOff(FileTable& files, int number)
      : files_(files), number_(number) {}
  ~WritersHeldOff() { files_.Close(number_); }
  WritersHeldOff(const WritersHeldOff&) = delete;
  WritersHeldOff& operator=(const WritersHeldOff&) = delete;

 private:
  FileTable& files_;
  int number_;
};

LedgerSnapshotRead Refused(std::string reason, bool busy = false) {
  LedgerSnapshotRead read;
  read.busy = busy;
  read.reason = std::move(reason);
  return read;
}

}  // namespace

LedgerSnapshotRead ReadLedgerSnapshot(FileTable& files, int file_number,
                                      const SessionContext& session,
                                      std::chrono::milliseconds patience,
                                      SnapshotPostings postings) {
  FileSystem& disk = files.Disk();
  const std::string account_path =
      session.nominal_path + session.account_file_name;
  if (session.account_count < 1 || session.account_count > kMaxAccounts)
    return Refused("the session's account_count " +
                   std::to_string(session.account_count) +
                   " is not within 1 to " + std::to_string(kMaxAccounts));
  const bool as_stored = postings == SnapshotPostings::kAsStored;
  std::string records;
  const auto read_files = [&](const Journal* committed) {
    return as_stored
               ? ReadLedgerFilesAsStored(disk, session, committed, records)
               : ReadLedgerFiles(disk, session, committed);
  };
  LedgerRead read;
  {
    // With no regular file there is nothing to lock, so the read runs unlocked and its first
    // finding becomes the refusal.
    if (disk.Probe(account_path).kind != FileKind::kRegular) {
      read = read_files(nullptr);
    } else {
      try {
        files.OpenReadOnly(file_number, account_path, kAccountRecordLength);
      } catch (const FileFault& fault) {
        return Refused(fault.message);
      }
      WritersHeldOff hold(files, file_number);
      if (!files.Lock(file_number, kWriteRange, LockKind::kShared, patience)) {
        const std::string holder = ReadLockNote(account_path);
        return Refused(
            account_path +
                " is being written by another program and could not be read "
                "whole within " +
                std::to_string(patience.count() / 1000) + " seconds" +
                (holder.empty() ? std::string()
                                : " (the file is in use by " + holder + ")"),
            true);
      }
      // Judged under the lock, so that the journal and the files read next belong to the same
      // moment. Only a whole journal is laid over the files; in other states they are read as they
      // stand.
      const LeftJournal left =
          JudgeLeftJournal(disk, LedgerJournalPath(session));
      read = read_files(left.state == LeftJournal::State::kWhole ? &left.journal
                                                                 : nullptr);
    }
  }
  if (!read.findings.empty()) return Refused(Said(read.findings.front()));
  LedgerSnapshotRead done;
  // The checks need the image and the records, so they come before both are moved into the result.
  done.snapshot.findings =
      as_stored ? CheckLedger(read.image, records) : CheckLedger(read.image);
  // Lesser findings do not refuse the read; they stay in the snapshot for the caller.
  if (const Finding* damage = FirstDamage(done.snapshot.findings))
    return Refused("the nominal ledger is damaged: " + Said(*damage) +
                   " (acct check on the session file lists every problem)");
  done.snapshot.image = std::move(read.image);
  done.snapshot.posting_records = std::move(records);
  done.ok = true;
  return done;
}

std::vector<Posting> AccountChain(const LedgerSnapshot& snapshot,
                                  const Account& account) {
  const std::vector<Posting>& decoded = snapshot.image.postings;
  const std::string& stored = snapshot.posting_records;
  // The control record is counted and a partial last record is not: 330 stored bytes give 10
  // records.
  const long held =
      decoded.empty() ? static_cast<long>(stored.size() / kPostingRecordLength)
                      : static_cast<long>(decoded.size());
  const auto at = [&](long r) {
    return decoded.empty()
               ? DecodePostingAt(reinterpret_cast<const std::uint8_t*>(
                     stored.data() + (r - 1) * kPostingRecordLength))
               : decoded[static_cast<std::size_t>(r - 1)];
  };
  std::vector<Posting> chain;
  // Room for the longest chain the file can hold: pages never written are
  // never touched, and a growing copy would touch each of them twice over.
  chain.reserve(static_cast<std::size_t>(held));
  // A link of 0 ends the chain, as does one outside 2..held, which keeps at() within the records.
  // The size test stops links that go round in a circle. With 10 records held, a chain 2, 5, 0
  // gives two postings.
  for (long r = account.first_posting;
       r >= 2 && r <= held && static_cast<long>(chain.size()) < held;) {
    chain.push_back(at(r));
    r = chain.back().next_posting;
  }
  return chain;
}

}  // namespace books
