// The dates and amounts of a bank statement as they are written there:
// dates by a strptime-like pattern (hledger's date-format), amounts with a
// currency symbol, group marks, a sign or brackets, read exactly into
// pence (never through binary fractions).
#pragma once

#include <cstdint>
#include <string>

#include "base/outcome.h"

namespace books {

struct StatementDate {
  int year = 0;
  int month = 0;
  int day = 0;
  std::string Iso() const;  // YYYY-MM-DD
  bool operator==(const StatementDate&) const = default;
  auto operator<=>(const StatementDate&) const = default;
};

// The date `text` gives by `format` (empty: YYYY-MM-DD, YYYY/MM/DD or
// YYYY.MM.DD), or why it is not one. A two-digit year %y is 1969 to 2068,
// as hledger reads it.
Outcome<StatementDate> ParseStatementDate(const std::string& text,
                                          const std::string& format);

// The amount `text` gives, in pence; an empty text (or one that is only a
// sign) gives 0. `decimal_mark` is '.' or ',', or 0 for either, when the
// text leaves no doubt: a single mark with three digits after it ("1,000")
// could be either and is refused. More than two decimals are refused
// unless the rest are zeros: a penny is the least the ledger holds.
Outcome<std::int64_t> ParseStatementAmount(const std::string& text,
                                           char decimal_mark);

}  // namespace books
