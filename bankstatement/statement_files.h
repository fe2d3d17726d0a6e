// A statement and its rules read from their files through the door: the
// rules (with what they include), the statement's text as UTF-8 or
// Latin-1, its records and its lines by the rules. Read before anything of
// the books, so that a refusal changes nothing.
#pragma once

#include <string>

#include "bankstatement/statement_lines.h"
#include "base/outcome.h"
#include "storage/file_system.h"

namespace books {

// The file's text, or why it cannot be had ("PATH: no such file").
Outcome<std::string> ReadNamedFile(FileSystem& disk, const std::string& path);

// The statement's lines by its rules, or the first refusal, naming the
// file, the line and the field.
Outcome<StatementLines> ReadStatementFiles(FileSystem& disk,
                                           const std::string& statement,
                                           const std::string& rules);

}  // namespace books
