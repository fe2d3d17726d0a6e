// The records of a character-separated file as RFC 4180 has them: fields
// apart by the separator, records ended by CRLF or LF, a field in double
// quotes may hold the separator, line ends and "" for a quote. Blank lines
// are no records.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"

namespace books {

struct CsvRecord {
  int line = 0;  // of the file, where the record starts
  std::vector<std::string> fields;
};

// Every record of `text`, or the first fault, named by `file` and line: a
// quote inside a field that is not quoted, text after a closing quote, a
// quoted field still open at the end of the file.
Outcome<std::vector<CsvRecord>> ReadCsv(std::string_view text, char separator,
                                        const std::string& file);

}  // namespace books
