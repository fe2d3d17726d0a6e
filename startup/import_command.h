// `acct import SESSIONFILE STATEMENT.csv --rules RULES [--dry-run]`: the
// session's machine made as a session start makes it (its printer, the
// door with the fault hooks of the tests), with no keyboard, and the
// statement imported on it.
#pragma once

#include <iosfwd>

#include "startup/command_arguments.h"

namespace books {

int RunImportCommand(const CommandArguments& arguments, std::ostream& out,
                     std::ostream& err);

}  // namespace books
