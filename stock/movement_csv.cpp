/*
 * Turns the text of a movement CSV into rows addressed by column, and single fields into checked
 * values. ReadMovementCsv splits the whole text into records, takes the first one that is not
 * empty as the header, and lets its names decide where the fields of each later row go. It stops
 * at the first fault and gives no rows then. It does not call the field readers, so a row it
 * returns may still hold a bad date or amount; their refusals carry no line, which a caller can
 * take from the row.
 */
#include "stock/movement_csv.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "library/csv_records.h"
#include "library/entry_checks.h"

namespace books {

namespace {

// The order must match MovementColumn, because an index into this table is cast to the enum and
// back.
constexpr const char* kColumnNames[kMovementColumnCount] = {
    "item",     "kind",      "reference", "date",
    "quantity", "unit_cost", "supplier",  "reason"};
constexpr MovementColumn kNeeded[] = {
    MovementColumn::kItem, MovementColumn::kKind, MovementColumn::kDate,
    MovementColumn::kQuantity};
// The widest amount the movement screen's fields take as typed.
constexpr std::size_t kAmountWidth = 10;

std::string LineText(long line) { return "line " + std::to_string(line); }

std::string Trimmed(std::string_view text) {
  // Line breaks are not blanks here, so one inside a quoted field stays in the text.
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// The cast to unsigned char matters for bytes above 127: where char is signed they would reach
// tolower as negative values, which it does not allow.
std::string Lower(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool AllDigits(std::string_view text) {
  // The test for an empty text is needed because all_of is true of no characters, and callers pass
  // the text on to stoi.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return c >= '0' && c <= '9';
  });
}

bool Empty(const CsvRecord& record) {
  return std::all_of(record.fields.begin(), record.fields.end(),
                     [](const std::string& f) { return Trimmed(f).empty(); });
}

std::string FaultWords(const CsvFault& fault) {
  switch (fault.kind) {
    case CsvFault::Kind::kQuoteInField:
      return "a double quote inside a field that does not start with one; "
             "put the field in quotes and write the quote twice (\"\")";
    case CsvFault::Kind::kTextAfterQuote:
      return "text after the closing double quote of a field; a quote "
             "inside a quoted field is written twice (\"\")";
    case CsvFault::Kind::kQuoteNeverClosed:
      // Leaves the switch for the return below, which also gives the function a value on every
      // path.
      break;
  }
  return "a field opened with a double quote is never closed";
}

std::string ColumnList() {
  std::string list;
  for (std::size_t i = 0; i < kMovementColumnCount; ++i)
    list += std::string(i == 0 ? "" : ", ") + kColumnNames[i];
  return list;
}

// Where each field of a row goes: the column the header names for it.
Outcome<std::vector<MovementColumn>> ReadHeader(const CsvRecord& header) {
  std::vector<MovementColumn> columns;
  // Starts all false; it serves both to catch a column named twice and to find a needed one left
  // out.
  std::array<bool, kMovementColumnCount> named{};
  for (std::size_t i = 0; i < header.fields.size(); ++i) {
    // " Unit_Cost " therefore matches unit_cost, while the refusal for an unknown name quotes it
    // in the case it was written in.
    const std::string name = Lower(Trimmed(header.fields[i]));
    if (name.empty())
      return RefusedWith(LineText(header.line) + ": field " +
                         std::to_string(i + 1) +
                         " of the header names no column");
    const auto* found =
        std::find(std::begin(kColumnNames), std::end(kColumnNames), name);
    if (found == std::end(kColumnNames))
      return RefusedWith(LineText(header.line) + ": the header's column \"" +
                         Trimmed(header.fields[i]) + "\" is not one of " +
                         ColumnList());
    const auto index =
        static_cast<std::size_t>(found - std::begin(kColumnNames));
    if (named[index])
      return RefusedWith(LineText(header.line) +
                         ": the header names the "
                         "column " +
                         name + " twice");
    named[index] = true;
    columns.push_back(static_cast<MovementColumn>(index));
  }
  // This has to wait until the whole header is read, since the columns may come in any order.
  for (MovementColumn needed : kNeeded)
    if (!named[static_cast<std::size_t>(needed)])
      return RefusedWith(LineText(header.line) +
                         ": the header names no column " +
                         MovementColumnName(needed) +
                         " (item, kind, date and quantity are needed)");
  return columns;
}

}  // namespace

const char* MovementColumnName(MovementColumn column) {
  return kColumnNames[static_cast<std::size_t>(column)];
}

Outcome<std::vector<MovementCsvRow>> ReadMovementCsv(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Left in place, the mark would become part of the first column's name, and "item" would not be
  // recognised.
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());
  Outcome<std::vector<CsvRecord>, CsvFault> records = ReadCsvRecords(text, ',');
  if (!records.ok())
    return RefusedWith(LineText(records.refusal().line) + ": " +
                       FaultWords(records.refusal()));
  std::optional<std::vector<MovementColumn>> columns;
  std::vector<MovementCsvRow> rows;
  for (const CsvRecord& r : records.value()) {
    // Done before the header is looked for, so empty lines may stand above it, and before the
    // fields are counted, so a row of nothing but commas is passed over whatever its length.
    if (Empty(r)) continue;
    if (!columns) {
      Outcome<std::vector<MovementColumn>> header = ReadHeader(r);
      if (!header.ok()) return RefusedWith(header.reason());
      columns = std::move(header.value());
      continue;
    }
    // A short row is refused, not filled up. The equal counts also keep the index into columns
    // below within range.
    if (r.fields.size() != columns->size())
      return RefusedWith(LineText(r.line) + ": " +
                         std::to_string(r.fields.size()) +
                         (r.fields.size() == 1 ? " field" : " fields") +
                         " where the header names " +
                         std::to_string(columns->size()) + " columns");
    MovementCsvRow row;
    row.line = r.line;
    // With a header starting "date,item", field 0 goes to slot 3 and field 1 to slot 0. Slots of
    // columns the header leaves out keep their empty text.
    for (std::size_t i = 0; i < r.fields.size(); ++i)
      row.fields[static_cast<std::size_t>((*columns)[i])] =
          Trimmed(r.fields[i]);
    rows.push_back(std::move(row));
  }
  // Reached by an empty text or one of empty rows only. A header with no rows after it is no fault
  // and gives an empty list.
  if (!columns)
    return RefusedWith("line 1: no header row naming the columns (" +
                       ColumnList() + ")");
  return rows;
}

Outcome<MovementKind> ReadMovementKind(const std::string& text) {
  const std::string kind = Lower(text);
  if (kind == "receipt") return MovementKind::kReceipt;
  if (kind == "issue") return MovementKind::kIssue;
  if (kind == "count") return MovementKind::kAdjustment;
  return RefusedWith("The kind is receipt, issue or count");
}

Outcome<float> ReadMovementDate(const std::string& text) {
  // Both forms are brought to DDMMYY: 01.03.87 and 1987-03-01 each become 010387. Text in neither
  // form leaves this empty, and ValidateDate judges it like the rest.
  std::string ddmmyy;
  if (text.size() == 8 && text[2] == '.' && text[5] == '.') {
    ddmmyy = text.substr(0, 2) + text.substr(3, 2) + text.substr(6, 2);
  } else if (text.size() == 10 && text[4] == '-' && text[7] == '-' &&
             AllDigits(text.substr(0, 4))) {
    // The files hold two digits of the year; the exports read 50 to 99 as
    // 19.., so only those years can come back in as they went out.
    const int year = std::stoi(text.substr(0, 4));
    if (year < 1950 || year > 2049)
      return RefusedWith("The date's year must lie from 1950 to 2049");
    ddmmyy = text.substr(8, 2) + text.substr(5, 2) + text.substr(2, 2);
  }
  MonthLengthTable months = StandardMonthLengths();
  const DateCheck date = ValidateDate(ddmmyy, months);
  if (!date.ok)
    return RefusedWith(
        "The date: a day of the calendar as DD.MM.YY (01.03.87) or "
        "YYYY-MM-DD (1987-03-01)");
  return date.date_number;
}

Outcome<double> ReadMovementAmount(const std::string& text, int decimals) {
  const std::string expected = decimals == 4
                                   ? "a number such as 12, 12.5 or 12.5025"
                                   : "a number such as 12, 12.5 or 12.50";
  const std::size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
  const std::size_t point = text.find('.');
  // Without a point, point is npos and substr stops at the end of the text. "-12.5" gives sign 1,
  // point 3, whole "12" and fraction "5".
  const std::string whole = text.substr(sign, point - sign);
  const std::string fraction =
      point == std::string::npos ? "" : text.substr(point + 1);
  // Digits are needed on both sides of a point, so ".5" and "12." are refused; so is "1.2.3",
  // whose fraction would be "2.3".
  if (!AllDigits(whole) || (point != std::string::npos && !AllDigits(fraction)))
    return RefusedWith("Not " + expected);
  // Extra decimals are refused and not rounded. This must also come before the padding below,
  // where decimals - fraction.size() would otherwise wrap round.
  if (fraction.size() > static_cast<std::size_t>(decimals))
    return RefusedWith("More than " + std::to_string(decimals) +
                       " decimals: " + expected);
  // Written out as typed on the screen, every decimal there.
  const std::string typed = text.substr(0, sign) + whole + "." + fraction +
                            std::string(decimals - fraction.size(), '0');
  // The limit counts the minus, the point and the added zeros. With 2 decimals, 1234567 becomes
  // 1234567.00, which is 10 characters and fits; 12345678 makes 11 and is refused.
  if (typed.size() > kAmountWidth)
    return RefusedWith("Too large: at most " + std::to_string(kAmountWidth) +
                       " characters written with " + std::to_string(decimals) +
                       " decimals");
  const AmountCheck check =
      decimals == 4 ? ValidateAmount4(typed) : ValidateAmount(typed);
  if (!check.ok) return RefusedWith("Not " + expected);
  return check.amount;
}

Outcome<int> ReadSupplierNumber(const std::string& text) {
  // Three digits at most also keeps stoi within range. An empty text is refused too, so a caller
  // that allows no supplier must test for that first.
  if (!AllDigits(text) || text.size() > 3)
    return RefusedWith("The supplier: a number, 0 for none");
  return std::stoi(text);
}

Outcome<std::string> ReadMovementText(const std::string& text,
                                      std::size_t width) {
  // Bytes of accented letters fail whether char is signed (below a blank) or not (above '~'). What
  // passes has one byte to a character, so the width below counts characters. An empty text is
  // accepted.
  for (char c : text)
    if (c < ' ' || c > '~')
      return RefusedWith(
          "Only printable characters (letters, digits, blanks and "
          "punctuation without accents)");
  if (text.size() > width)
    return RefusedWith("At most " + std::to_string(width) + " characters");
  return text;
}

}  // namespace books
