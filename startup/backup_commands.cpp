#include "startup/backup_commands.h"

#include <ctime>
#include <optional>
#include <ostream>

#include "backup/company_backup.h"
#include "backup/company_folder.h"
#include "library/runtime.h"
#include "startup/session_file.h"

namespace books {

const char kUsageBackup[] =
    "usage: acct backup SESSIONFILE [--output FILE]\n"
    "       acct backup --verify ARCHIVE\n";
const char kUsageRestore[] = "usage: acct restore ARCHIVE DIR [--replace]\n";

namespace {

int Usage(std::ostream& errors, const char* usage,
          const std::string& complaint) {
  errors << "acct: " << complaint << "\n" << usage;
  return kExitUsage;
}

int Report(const BackupOutcome& outcome, std::ostream& out,
           std::ostream& errors) {
  for (const std::string& warning : outcome.warnings)
    errors << "acct: " << warning << "\n";
  (outcome.status == 0 ? out : errors) << "acct: " << outcome.message << "\n";
  return outcome.status;
}

bool IsFlag(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

}  // namespace

int RunBackupCommand(const std::vector<std::string>& args, std::ostream& out,
                     std::ostream& errors) {
  std::optional<std::string> output;
  bool verify = false;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--output") {
      if (i + 1 >= args.size())
        return Usage(errors, kUsageBackup, "--output needs a file");
      output = args[++i];
    } else if (arg == "--verify") {
      verify = true;
    } else if (IsFlag(arg)) {
      return Usage(errors, kUsageBackup, "unknown option " + arg);
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.empty())
    return Usage(
        errors, kUsageBackup,
        verify ? "the archive is missing" : "the session file is missing");
  if (positional.size() > 1)
    return Usage(errors, kUsageBackup, "too many arguments");
  FileSystem disk;
  if (verify) {
    if (output)
      return Usage(errors, kUsageBackup,
                   "--verify writes nothing; drop --output");
    return Report(VerifyBackup(disk, positional[0]), out, errors);
  }
  const Outcome<SessionFile> file = ReadSessionFile(disk, positional[0]);
  if (!file.ok()) {
    errors << "acct: " << file.reason() << "\n";
    return kExitUsage;
  }
  const std::string archive = output.value_or(
      BackupFileName(CompanyFolderOf(disk, positional[0]), std::time(nullptr)));
  return Report(MakeBackup(disk, positional[0], file.value().session, archive),
                out, errors);
}

int RunRestoreCommand(const std::vector<std::string>& args, std::ostream& out,
                      std::ostream& errors) {
  bool replace = false;
  std::vector<std::string> positional;
  for (const std::string& arg : args) {
    if (arg == "--replace")
      replace = true;
    else if (IsFlag(arg))
      return Usage(errors, kUsageRestore, "unknown option " + arg);
    else
      positional.push_back(arg);
  }
  if (positional.size() < 2)
    return Usage(errors, kUsageRestore,
                 positional.empty() ? "the archive is missing"
                                    : "the folder DIR is missing");
  if (positional.size() > 2)
    return Usage(errors, kUsageRestore, "too many arguments");
  FileSystem disk;
  const SessionReader read_session =
      [](FileSystem& door, const std::string& content,
         const std::string& path) -> Outcome<SessionContext> {
    Outcome<SessionFile> parsed = ParseSessionFile(door, content, path);
    if (!parsed.ok()) return RefusedWith(parsed.reason());
    return parsed.value().session;
  };
  return Report(
      RestoreBackup(disk, positional[0], positional[1], replace, read_session),
      out, errors);
}

}  // namespace books
