// `acct backup` and `acct restore`: the command lines of a company's backup,
// its check and its restore (backup/company_backup.h).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace books {

// acct backup SESSIONFILE [--output FILE] | acct backup --verify ARCHIVE
int RunBackupCommand(const std::vector<std::string>& args, std::ostream& out,
                     std::ostream& errors);
// acct restore ARCHIVE DIR [--replace]
int RunRestoreCommand(const std::vector<std::string>& args, std::ostream& out,
                      std::ostream& errors);

extern const char kUsageBackup[];
extern const char kUsageRestore[];

}  // namespace books
