// The records of a bank's statement (library/csv_records.h: RFC 4180,
// fields apart by the separator, records ended by CR LF, LF or a CR
// alone, a field in double quotes may hold the separator, line ends and
// "" for a quote), its faults worded for the statement. Blank lines are
// no records.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "library/csv_records.h"

namespace books {

// Every record of `text`, or the first fault, named by `file` and line: a
// quote inside a field that is not quoted, text after a closing quote, a
// quoted field still open at the end of the file.
Outcome<std::vector<CsvRecord>> ReadCsv(std::string_view text, char separator,
                                        const std::string& file);

}  // namespace books
