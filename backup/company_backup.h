// Backups of a whole company: one .tar.gz of every file of its folder with a
// manifest of sizes and SHA-256 digests, taken between whole updates and
// written whole; its check; and its restore into a new folder, or in place
// of a company that nobody is using, keeping what it replaces.
#pragma once

#include <chrono>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/outcome.h"
#include "library/session_context.h"
#include "storage/file_lock.h"
#include "storage/file_system.h"

namespace books {

// Exit statuses besides 0 (done), 2 (refused: a wrong place or name) and 5
// (a file that cannot be read or written).
inline constexpr int kBackupDamaged = 1;  // the archive is not sound
inline constexpr int kBackupBusy = 6;     // another program kept the files

struct BackupOutcome {
  int status = 0;
  std::string message;  // what was done, or why not, in one line
  std::string archive;  // the backup written, when one was
  std::vector<std::string> warnings;
};

// "NAME-YYYYMMDD-HHMMSS.tar.gz" for the company folder NAME at `when`.
std::string BackupFileName(const std::string& company_folder, std::time_t when);

// Where a backup of a company's folder stands among the others: by the
// time in its name, then by N in "NAME-YYYYMMDD-HHMMSS-N.tar.gz", the Nth
// of one second (1 for a name without it).
struct BackupNameOrder {
  std::string stamp;  // YYYYMMDD-HHMMSS
  long count = 1;
  auto operator<=>(const BackupNameOrder&) const = default;
};
// For a backup's name of the company folder named `company`; none for any
// other name.
std::optional<BackupNameOrder> BackupNameOrderOf(const std::string& name,
                                                 const std::string& company);
// Whether `name` is such a name for the company folder named `company`.
bool IsBackupName(const std::string& name, const std::string& company);

// `path` (NAME.tar.gz) when nothing is there, else NAME-N.tar.gz for the
// first N from 2 that is free: a backup the system names itself never
// replaces another made within the same second.
std::string UnusedBackupPath(FileSystem& disk, const std::string& path);

// Backs up the company of the session file `session_path` (read as
// `session`) into `output`, written beside it and renamed into place.
// Refused (2) when `output` lies in the company folder or a data path lies
// outside it; 6 when a writer kept the files for all of `patience`.
BackupOutcome MakeBackup(FileSystem& disk, const std::string& session_path,
                         const SessionContext& session,
                         const std::string& output,
                         std::chrono::milliseconds patience = kLockPatience);

// The backup a month end or a final accounts run makes first: into
// `folder` (made when missing), named BackupFileName of `when` (or
// UnusedBackupPath's name after a backup of the same second there), after which
// only the newest `keep` backups of this company there are kept. Other files in
// the folder are never touched.
BackupOutcome BackupIntoFolder(FileSystem& disk,
                               const std::string& session_path,
                               const SessionContext& session,
                               const std::string& folder, int keep,
                               std::time_t when = std::time(nullptr));

// Reads the archive whole and checks it against its manifest; 0 when sound,
// 1 naming what is wrong.
BackupOutcome VerifyBackup(FileSystem& disk, const std::string& archive);

// Restores the archive into `target`: a new (or empty) folder, or, with
// `replace`, the folder of a company that no program is using, whose files
// are first backed up beside it (as DIR-replaced-YYYYMMDD-HHMMSS.tar.gz,
// numbered as UnusedBackupPath numbers it). The archive is checked whole before
// anything is written, and the files reach `target` by one rename of a
// folder made beside it, so a restore cut short leaves no half company.
// `read_session` parses a session file's content as if it stood at the path
// given: the restore judges by it where the restored company's data paths
// lead, and finds the files of the company it would replace.
using SessionReader = std::function<Outcome<SessionContext>(
    FileSystem& disk, const std::string& content, const std::string& path)>;
BackupOutcome RestoreBackup(FileSystem& disk, const std::string& archive,
                            const std::string& target, bool replace,
                            const SessionReader& read_session);

}  // namespace books
