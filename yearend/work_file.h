// The year-end work file FYETRANS that LGACCPRD writes and LGASSETS reads
// back: in a draft run a copy of the ledger as it stood before the run, in
// both modes the closing values posted. Its layout is in
// docs/year-end-files.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/outcome.h"
#include "library/finding.h"
#include "library/session_context.h"
#include "nominal/ledger_files.h"
#include "storage/file_system.h"
#include "storage/file_table.h"

namespace books {

// One account as it stood before the chain began (draft runs).
struct AccountSnapshot {
  double balance = 0;
  std::int16_t first_posting = 0;
  std::int16_t last_posting = 0;
  bool operator==(const AccountSnapshot&) const = default;
};

// One leg of a posted closing value.
struct YearEndPosting {
  int account = 0;
  float date = 0;  // YYMMDD
  std::string reference;
  double amount = 0;
  bool operator==(const YearEndPosting&) const = default;
};

// The content of FYETRANS. A draft run holds the posting file count and one
// snapshot per account; both modes hold the posting lines.
struct YearEndFile {
  bool has_snapshot = false;
  std::int16_t posting_count = 0;  // last_record when the chain began
  std::vector<AccountSnapshot> accounts;
  std::vector<YearEndPosting> postings;
  bool operator==(const YearEndFile&) const = default;
};

// The file as text: one record per line, numbers in decimal (doubles with
// 17 significant digits, dates with 9, so that both read back exactly),
// references in double quotes (a quote inside doubled), and a last line
// "END" so that a file cut short is told from a whole one.
std::string EncodeYearEndFile(const YearEndFile& file);

Outcome<YearEndFile> DecodeYearEndFile(const std::string& content);

// Replaces FYETRANS as a whole (a failure leaves the old file or the new
// one, never part of either).
void WriteYearEndFile(FileSystem& disk, const SessionContext& session,
                      const YearEndFile& file);
// Reads FYETRANS; a missing or unreadable file is a problem like any other.
Outcome<YearEndFile> ReadYearEndFile(FileSystem& disk,
                                     const SessionContext& session);
// The same, as the update under way has it: a work file held with the
// update (FileTable::UpdateText) is read from memory.
Outcome<YearEndFile> ReadYearEndFile(FileTable& files,
                                     const SessionContext& session);

// What a run needs of FYETRANS before it may change anything with it.
struct WorkFileNeeds {
  bool draft = true;
  int account_count = 0;
  int last_record = 0;  // of the posting file as it stands now
};

// Why the file read cannot finish a run (draft: a copy of exactly this
// ledger whose chains lie inside its posting count; final: postings to
// accounts the ledger has), or empty when it can.
std::string WorkFileProblem(const Outcome<YearEndFile>& read,
                            const WorkFileNeeds& needs);
std::string WorkFileProblem(const YearEndFile& file,
                            const WorkFileNeeds& needs);

// What `acct check` says of a work file it found left in the folder
// (`findings` holds the word that a run did not finish): the file of a
// final run, which only an earlier version's final run cut short leaves,
// is a year part closed, and its finding becomes damage that says what to
// do.
void JudgeLeftWorkFile(FileSystem& disk, const SessionContext& session,
                       std::vector<Finding>& findings);

}  // namespace books
