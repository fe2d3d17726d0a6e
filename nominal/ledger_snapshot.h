// The nominal ledger read whole for looking at, never for changing. Both
// files are read in one go while their writers are held off (a shared lock
// on the account file's write byte, which every commit and recovery takes
// alone), so that what is shown is never half of a posting run, and a
// terminal that posts meanwhile waits no longer than the read.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "library/finding.h"
#include "library/session_context.h"
#include "nominal/soundness.h"
#include "storage/file_table.h"

namespace books {

// How the postings of a snapshot are kept: decoded, every one (for a
// reader that goes through them all), or as the bytes of their records,
// for a reader that shows one account's chain or none: decoding a full
// posting file would be most of such a reader's time and memory.
enum class SnapshotPostings { kDecoded, kAsStored };

struct LedgerSnapshot {
  // image.postings is empty when the postings are kept as stored.
  LedgerImage image;
  // The posting file's records as stored (record r at byte (r - 1) *
  // kPostingRecordLength), when they are kept so.
  std::string posting_records;
  // What the soundness checks say of the files (nominal/soundness.h).
  std::vector<Finding> findings;
};

struct LedgerSnapshotRead {
  bool ok = false;
  // Not read because a writer kept the files all the patience long.
  bool busy = false;
  std::string reason;  // in words, when not ok
  LedgerSnapshot snapshot;
};

// Reads the account and posting files named by `session`, holding the
// account file open read-only on `file_number` of `files` for the read and
// closing it again. An update committed but not yet all in the files is
// read as its recovery will leave it. Refused, in words, when the files
// cannot be read, when they are damaged (the first damage named), or when
// a writer kept them longer than `patience` (who has them named).
LedgerSnapshotRead ReadLedgerSnapshot(
    FileTable& files, int file_number, const SessionContext& session,
    std::chrono::milliseconds patience,
    SnapshotPostings postings = SnapshotPostings::kDecoded);

// The postings of `account`'s chain in `snapshot`, first to last, however
// the snapshot keeps them. The chains of a snapshot read are sound; the
// walk still ends within the file.
std::vector<Posting> AccountChain(const LedgerSnapshot& snapshot,
                                  const Account& account);

}  // namespace books
