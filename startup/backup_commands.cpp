/*
 * Runs `acct backup` and `acct restore`: parsed arguments go in, and a printed message and an exit
 * status come out. The backup command either verifies an archive or makes one from a session file,
 * while restore passes on a way to parse session files. Each path that reaches the backup
 * functions ends in Report.
 */
#include "startup/backup_commands.h"

#include <ctime>
#include <optional>
#include <ostream>

#include "backup/company_backup.h"
#include "backup/company_folder.h"
#include "library/runtime.h"
#include "startup/session_file.h"

namespace books {

namespace {

// Warnings go to `errors` even when the status is 0; only the closing message changes stream with
// the status.
int Report(const BackupOutcome& outcome, std::ostream& out,
           std::ostream& errors) {
  for (const std::string& warning : outcome.warnings)
    errors << "acct: " << warning << "\n";
  (outcome.status == 0 ? out : errors) << "acct: " << outcome.message << "\n";
  return outcome.status;
}

}  // namespace

int RunBackupCommand(const CommandArguments& arguments, std::ostream& out,
                     std::ostream& errors) {
  const std::optional<std::string> output = arguments.Value("--output");
  const std::optional<std::string> archive = arguments.Value("--verify");
  FileSystem disk;
  if (archive) {
    if (!arguments.positional().empty())
      return arguments.Refuse(errors, "too many arguments");
    if (output)
      return arguments.Refuse(errors, "--verify writes nothing; drop --output");
    return Report(VerifyBackup(disk, *archive), out, errors);
  }
  // The session file can only be demanded here, since --verify does without it.
  if (arguments.positional().empty())
    return arguments.Refuse(errors, "the session file is missing");
  const std::string session_file = arguments.Positional(0);
  const Outcome<SessionFile> file = ReadSessionFile(disk, session_file);
  // The command line itself was well formed, so the reason is printed without the usage, though
  // with the same status as Refuse.
  if (!file.ok()) {
    errors << "acct: " << file.reason() << "\n";
    return kExitUsage;
  }
  // A file named with --output is the caller's to replace; a name made
  // here never replaces another backup.
  const std::string made = output.value_or(UnusedBackupPath(
      disk,
      BackupFileName(CompanyFolderOf(disk, session_file), std::time(nullptr))));
  return Report(MakeBackup(disk, session_file, file.value().session, made), out,
                errors);
}

int RunRestoreCommand(const CommandArguments& arguments, std::ostream& out,
                      std::ostream& errors) {
  FileSystem disk;
  // Parses the text it is handed and keeps only the session, passing a refusal's reason on
  // unchanged.
  const SessionReader read_session =
      [](FileSystem& door, const std::string& content,
         const std::string& path) -> Outcome<SessionContext> {
    Outcome<SessionFile> parsed = ParseSessionFile(door, content, path);
    if (!parsed.ok()) return RefusedWith(parsed.reason());
    return parsed.value().session;
  };
  return Report(
      RestoreBackup(disk, arguments.Positional(0), arguments.Positional(1),
                    arguments.Has("--replace"), read_session),
      out, errors);
}

}  // namespace books
