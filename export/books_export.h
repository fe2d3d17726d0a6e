// `acct export`: the nominal ledger of a session's company as a journal for
// hledger and ledger, or as CSV, on standard output or into a file. The
// books are only read.
#pragma once

#include <chrono>
#include <iosfwd>
#include <optional>
#include <string>

#include "library/session_context.h"
#include "storage/file_lock.h"
#include "storage/file_system.h"

namespace books {

enum class ExportFormat { kJournal, kCsv, kBeancount };

struct ExportRequest {
  ExportFormat format = ExportFormat::kJournal;
  // Written whole or not at all (a temporary file renamed over it); standard
  // output when not given or "-".
  std::optional<std::string> output;
  std::string session_file;  // never written over either
  // How long to wait for the ledger while another program writes it.
  std::chrono::milliseconds lock_patience = kLockPatience;
};

// Runs the export and returns the exit status: 0 done, 2 when the output
// names one of the company's files (the session file, the ledger, stock
// and unit files) or something other than a regular file, 5 when the
// books cannot be read or the output cannot be written, 6 when another
// program kept the ledger being written all the time the export waited
// (said on `err`). The ledger is read under the same hold against writers
// as `acct check` reads it, so that no commit is seen half-way. Every file
// is reached through `disk`.
int ExportBooks(FileSystem& disk, const SessionContext& session,
                const ExportRequest& request, std::ostream& out,
                std::ostream& err);

}  // namespace books
