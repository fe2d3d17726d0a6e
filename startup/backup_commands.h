// `acct backup` and `acct restore`: the command lines of a company's backup,
// its check and its restore (backup/company_backup.h).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "startup/command_arguments.h"

namespace books {

// acct backup SESSIONFILE [--output FILE] | acct backup --verify ARCHIVE
int RunBackupCommand(const CommandArguments& arguments, std::ostream& out,
                     std::ostream& errors);
// acct restore ARCHIVE DIR [--replace]
int RunRestoreCommand(const CommandArguments& arguments, std::ostream& out,
                      std::ostream& errors);

}  // namespace books
