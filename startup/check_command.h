// `acct check SESSIONFILE`: judges the company's files without opening
// any of them for writing. Silent with status 0 when the books are sound;
// otherwise one line per problem on standard output, each naming the file
// and the account or record, and status 1.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "library/finding.h"
#include "library/session_context.h"

namespace books {

// Every problem of the session's files: unfinished work left behind, the
// nominal ledger, the chart of accounts, STOCK and UNITS.
std::vector<Finding> CheckBooks(SessionContext session);

// The command with its arguments after "check"; returns the exit status.
int RunCheckCommand(const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& errors);

}  // namespace books
