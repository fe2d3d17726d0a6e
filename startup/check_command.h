// `acct check SESSIONFILE`: judges the company's files without opening
// any of them for writing. Silent with status 0 when the books are sound;
// otherwise one line per problem on standard output, each naming the file
// and the account or record, and status 1.
#pragma once

#include <chrono>
#include <iosfwd>
#include <string>
#include <vector>

#include "library/finding.h"
#include "library/reading_hold.h"
#include "library/session_context.h"
#include "startup/command_arguments.h"
#include "storage/file_lock.h"

namespace books {

struct BooksChecked {
  std::vector<Finding> findings;
  // Not empty when a file could not be read while no program was writing
  // it, within the patience: the words for why, naming who has the file
  // in use. Nothing is judged then.
  std::string busy;
  // What the books hold soundly but the operator should look at, such as
  // a stock value the ledger's stock account does not match: said, but
  // not damage, and the status stays 0.
  std::vector<std::string> warnings;
};

// Every problem of the session's files: unfinished work left behind, the
// nominal ledger, the chart of accounts, STOCK and UNITS. The ledger and
// STOCK are read while they are held against writers (a shared lock that
// a commit needs alone), so that a commit is never seen half-way; the
// lock is held only for the reading, waiting at most `patience` for it.
BooksChecked CheckBooks(SessionContext session,
                        std::chrono::milliseconds patience = kLockPatience);

// The command with its arguments after "check"; returns the exit status.
int RunCheckCommand(const CommandArguments& arguments, std::ostream& out,
                    std::ostream& errors);

}  // namespace books
