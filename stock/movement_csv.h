// Stock movements from outside, as `acct stock-import` reads them: a CSV
// file (RFC 4180 as library/csv_records.h reads it: fields split by commas,
// a field in double quotes may hold commas, line breaks and doubled
// quotes; lines end in CR LF, LF or a CR alone) whose first row names its
// columns, in any order:
//
//   item       the category code and sequence, such as A2 or BX12
//   kind       receipt, issue or count
//   reference  the G.R.N. or issue reference (a count's is optional)
//   date       DD.MM.YY or ISO (YYYY-MM-DD, the years 1950 to 2049)
//   quantity   the units moved; a count's stock counted
//   unit_cost  a receipt's cost of one unit (0 is a return)
//   supplier   a receipt's supplier number; the item's own when left empty
//   reason     a count's reason
//
// item, kind, date and quantity must be named; the others may be left out
// where no row needs them. The reader gives each row's fields by column,
// blanks around them taken off, with the line it starts on; the field
// readers below turn a field into the value the movement screen would take
// from the same text typed, or say in words why it is not one. Nothing
// here knows the stock file: the checks against the items are the movement
// run's (stock/movement_run.h).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "stock/movement_file.h"

namespace books {

enum class MovementColumn {
  kItem,
  kKind,
  kReference,
  kDate,
  kQuantity,
  kUnitCost,
  kSupplier,
  kReason,
};
inline constexpr std::size_t kMovementColumnCount = 8;

// "item", "kind", ..., as the header names it.
const char* MovementColumnName(MovementColumn column);

struct MovementCsvRow {
  long line = 0;  // of the file, from 1 (the header's), where the row starts
  std::array<std::string, kMovementColumnCount> fields;  // "" when not named
  const std::string& operator[](MovementColumn column) const {
    return fields[static_cast<std::size_t>(column)];
  }
};

// The rows after the header, rows of empty fields left out, or why the
// text is no movement file, its line named ("line 4: ..."). A leading
// UTF-8 byte order mark, as spreadsheets write, is passed over.
Outcome<std::vector<MovementCsvRow>> ReadMovementCsv(std::string_view text);

// "receipt", "issue" or "count", in any case.
Outcome<MovementKind> ReadMovementKind(const std::string& text);
// The date number YYMMDD of DD.MM.YY or YYYY-MM-DD.
Outcome<float> ReadMovementDate(const std::string& text);
// A plain decimal (an optional minus, digits, at most `decimals` of them
// after a point) of at most 10 characters written out with all its
// decimals, as the movement screen's amount fields take it: the value is
// the one typed there.
Outcome<double> ReadMovementAmount(const std::string& text, int decimals);
// A supplier number: up to three digits.
Outcome<int> ReadSupplierNumber(const std::string& text);
// A reference or reason as stored: printable characters, at most `width`.
Outcome<std::string> ReadMovementText(const std::string& text,
                                      std::size_t width);

}  // namespace books
