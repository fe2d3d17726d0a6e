// The nominal files read for judging, never for changing: nothing is
// opened for writing and nothing is created. The start of every nominal
// program that changes the ledger and `acct check` read them through here.
#pragma once

#include <string>
#include <vector>

#include "library/session_context.h"
#include "nominal/soundness.h"
#include "storage/file_system.h"
#include "storage/journal.h"

namespace books {

struct LedgerRead {
  LedgerImage image;
  // Files that cannot be read at all (missing account file, a name that is
  // a directory, a FIFO or a device).
  std::vector<Finding> findings;
};

// `committed`, when given, is an update committed but not yet all in the
// files: its records are read as its recovery will write them.
LedgerRead ReadLedgerFiles(FileSystem& disk, const SessionContext& session,
                           const Journal* committed = nullptr);
// The same read with the postings left as the bytes of their records in
// `posting_records` (record r at byte (r - 1) * kPostingRecordLength) and
// image.postings empty: a reader that looks at one account, or at none,
// decodes only what it shows.
LedgerRead ReadLedgerFilesAsStored(FileSystem& disk,
                                   const SessionContext& session,
                                   const Journal* committed,
                                   std::string& posting_records);

// The journal of an update of the ledger: the account file's name + ".JNL".
std::string LedgerJournalPath(const SessionContext& session);

// The year-end work file FYETRANS beside the ledger: nominal_path +
// "FYETRANS".
std::string YearEndFilePath(const SessionContext& session);

// The record of the final closes of the ledger FYECLOSE beside it:
// nominal_path + "FYECLOSE" (yearend/close_record.h).
std::string CloseRecordPath(const SessionContext& session);

// Every finding on the account and posting files.
std::vector<Finding> CheckLedgerFiles(FileSystem& disk,
                                      const SessionContext& session,
                                      const Journal* committed = nullptr);

// Work that a stopped program left behind in the nominal folder: the
// ledger's journal as `left` judges it (JudgeLeftJournal of
// LedgerJournalPath), the year-end work file of an accounts production run
// that did not finish (as it will be once a committed update is in). Each
// with what the next start does or the operator should.
std::vector<Finding> UnfinishedNominalWork(FileSystem& disk,
                                           const SessionContext& session,
                                           const LeftJournal& left);

// Whether a program may open the nominal files: empty when it may, else
// the standard refusal message naming the file and the first damage. A
// ledger whose accounts have no postings may have no posting file yet.
std::string LedgerRefusal(FileSystem& disk, const SessionContext& session);

}  // namespace books
