// The records of a character-separated text as RFC 4180 has them, for the
// readers of outside input (a bank's statement, a file of stock
// movements): fields apart by the separator; records ended by CR LF, LF or
// a CR alone (as spreadsheets on older Macs write them); a field in double
// quotes may hold the separator, line ends and "" for a quote. Each reader
// words the faults for its own file and says which records it passes over.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"

namespace books {

struct CsvRecord {
  int line = 0;  // of the text, from 1, where the record starts
  std::vector<std::string> fields;  // as written, blanks and all
};

// Where a text stops being CSV.
struct CsvFault {
  enum class Kind {
    kQuoteInField,      // a quote inside a field that does not start with one
    kTextAfterQuote,    // more of a field after its closing quote
    kQuoteNeverClosed,  // a quoted field still open at the end of the text
  };

  CsvFault() = default;
  explicit CsvFault(RefusalReason words) : reason(std::move(words.reason)) {}
  CsvFault(Kind kind, int line, std::size_t field);

  std::string reason;  // plain words, for a caller that words none itself
  Kind kind = Kind::kQuoteInField;
  int line = 0;           // where the fault is (the quote's line if open)
  std::size_t field = 0;  // of its record, from 1
};

// Every record of `text`, the blank ones too, or the first fault.
Outcome<std::vector<CsvRecord>, CsvFault> ReadCsvRecords(std::string_view text,
                                                         char separator);

}  // namespace books
