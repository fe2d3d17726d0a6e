// One problem found in a data file by the soundness checks, for the
// refusal screens and `acct check`.
#pragma once

#include <string>

namespace books {

enum class Severity {
  // The records are wrong in a way that a program working on them would
  // spread (a chain that leaves the records in use, a control record that
  // does not fit the file): no program starts on them.
  kDamage,
  // Amounts that do not add up, or records no chain reaches: the files can
  // still be worked on safely, but the books are not right.
  kMismatch,
};

struct Finding {
  Severity severity = Severity::kDamage;
  std::string file;   // the file's path
  std::string where;  // "account 12", "record 40", "control record", or ""
  std::string problem;

  // "FILE: WHERE: PROBLEM", one line.
  std::string Line() const {
    std::string line = file + ": ";
    if (!where.empty()) line += where + ": ";
    return line + problem;
  }
};

}  // namespace books
