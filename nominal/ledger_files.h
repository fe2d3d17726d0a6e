// The nominal files read for judging, never for changing: nothing is
// opened for writing and nothing is created. The start of every nominal
// program that changes the ledger and `acct check` read them through here.
#pragma once

#include <string>
#include <vector>

#include "library/session_context.h"
#include "nominal/soundness.h"
#include "platform/file_system.h"

namespace books {

struct LedgerRead {
  LedgerImage image;
  // Files that cannot be read at all (missing account file, a name that is
  // a directory, a FIFO or a device).
  std::vector<Finding> findings;
};

LedgerRead ReadLedgerFiles(FileSystem& disk, const SessionContext& session);

// The year-end work file FYETRANS beside the ledger: nominal_path +
// "FYETRANS".
std::string YearEndFilePath(const SessionContext& session);

// Every finding on the account and posting files.
std::vector<Finding> CheckLedgerFiles(FileSystem& disk,
                                      const SessionContext& session);

// Work that a stopped program left behind in the nominal folder: an
// unfinished update's journal, the year-end work file of an accounts
// production run that did not finish. Each with what the operator does.
std::vector<Finding> UnfinishedNominalWork(FileSystem& disk,
                                           const SessionContext& session);

// Whether a program may open the nominal files: empty when it may, else
// the standard refusal message naming the file and the first damage. A
// ledger whose accounts have no postings may have no posting file yet.
std::string LedgerRefusal(FileSystem& disk, const SessionContext& session);

}  // namespace books
