// The command line of `acct import`: which statement, by which rules,
// into which session's books, and whether only to show the run.
#pragma once

#include <string>
#include <vector>

#include "base/outcome.h"

namespace books {

inline constexpr char kImportUsage[] =
    "usage: acct import SESSIONFILE STATEMENT.csv --rules RULES "
    "[--dry-run]\n";

struct ImportRequest {
  std::string session_file;
  std::string statement;
  std::string rules;
  bool dry_run = false;
};

// The request the arguments after "import" make, or what is wrong with
// them in words.
Outcome<ImportRequest> ParseImportRequest(const std::vector<std::string>& args);

}  // namespace books
