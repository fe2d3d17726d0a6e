/*
 * Turns a statement's date and amount texts into numbers, refusing a text that does not fit rather
 * than guessing. A date is read by the given format, or year first when there is none, with a
 * position in the text handed from one small reader to the next; both ways end in the same
 * calendar check. An amount loses its signs, brackets and currency symbols, then its decimal mark
 * is settled, and only then are the digits added up as whole pence. No state is kept between
 * calls.
 */
#include "bankstatement/statement_values.h"

#include <cctype>
#include <cstdio>

namespace books {
namespace {

// Kept in lower case because ReadMonthName lowers only the statement's letters. The first three
// letters serve as the short names.
constexpr const char* kMonthNames[] = {
    "january", "february", "march",     "april",   "may",      "june",
    "july",    "august",   "september", "october", "november", "december"};

// The most pence an amount may hold here; the ledger's own limit is far
// below and is judged where the lines are posted.
constexpr std::int64_t kMostPence = 100000000000000LL;

bool Digit(char c) { return c >= '0' && c <= '9'; }

bool LeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// `month` must be 1 to 12, since it indexes the table; Checked tests that before it calls.
int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && LeapYear(year) ? 29 : kDays[month - 1];
}

// Reads `least` to `most` digits at `at`.
bool ReadNumber(const std::string& text, std::size_t& at, int least, int most,
                int& value) {
  value = 0;
  int digits = 0;
  // Takes as many digits as it may: under "%d%m%Y", "05032024" splits into 05, 03 and 2024. `at`
  // moves on even when there are too few digits, so a caller must give up on false.
  while (digits < most && at < text.size() && Digit(text[at])) {
    value = value * 10 + (text[at++] - '0');
    ++digits;
  }
  return digits >= least;
}

// Moves `at` only on a match. The short form takes three letters, so "March" read by "%b" leaves
// "ch", which the rest of the format must then account for.
bool ReadMonthName(const std::string& text, std::size_t& at, bool full,
                   int& month) {
  for (int m = 0; m < 12; ++m) {
    const std::string name = kMonthNames[m];
    const std::size_t length = full ? name.size() : 3;
    if (at + length > text.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < length && same; ++i)
      same = std::tolower(static_cast<unsigned char>(text[at + i])) == name[i];
    if (!same) continue;
    at += length;
    month = m + 1;
    return true;
  }
  return false;
}

// The number readers check only how many digits there are, so 29 February 2023 gets as far as this
// and is refused here.
Outcome<StatementDate> Checked(const std::string& text, StatementDate date) {
  if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1 ||
      date.day > DaysInMonth(date.year, date.month))
    return RefusedWith("\"" + text + "\" is not a day of the calendar");
  return date;
}

// Walks the format and the text side by side. Characters outside the directives must match
// exactly, and the first mismatch refuses the date.
Outcome<StatementDate> ParseByFormat(const std::string& text,
                                     const std::string& format) {
  const RefusalReason not_date =
      RefusedWith("\"" + text + "\" is not a date in the form " + format);
  StatementDate date;
  std::size_t at = 0;
  int ignored = 0;
  for (std::size_t f = 0; f < format.size(); ++f) {
    if (format[f] != '%') {
      if (at >= text.size() || text[at] != format[f]) return not_date;
      ++at;
      continue;
    }
    // The "-" of "%-d" is passed over, since one digit is accepted with or without it.
    if (format[++f] == '-') ++f;
    bool read = true;
    switch (format[f]) {
      case 'Y':
        read = ReadNumber(text, at, 4, 4, date.year);
        break;
      case 'y':
        read = ReadNumber(text, at, 2, 2, date.year);
        // 00 to 68 become 2000 to 2068, and 69 to 99 become 1969 to 1999.
        date.year += date.year < 69 ? 2000 : 1900;
        break;
      case 'm':
        read = ReadNumber(text, at, 1, 2, date.month);
        break;
      case 'e':
        // "%e" allows for a single-digit day padded with a blank.
        if (at < text.size() && text[at] == ' ') ++at;
        [[fallthrough]];
      case 'd':
        read = ReadNumber(text, at, 1, 2, date.day);
        break;
      case 'b':
      case 'h':
        read = ReadMonthName(text, at, false, date.month);
        break;
      case 'B':
        read = ReadMonthName(text, at, true, date.month);
        break;
      case 'H':
      case 'M':
      case 'S':
        // A time must be present where the format has one, but its value is dropped without a
        // range check.
        read = ReadNumber(text, at, 1, 2, ignored);
        break;
      default:  // '%': the rules reader lets no other directive through
        read = at < text.size() && text[at++] == '%';
    }
    if (!read) return not_date;
  }
  // Text left over after the format refuses the date instead of being ignored.
  if (at != text.size()) return not_date;
  return Checked(text, date);
}

Outcome<StatementDate> ParseIsoLike(const std::string& text) {
  const RefusalReason not_date =
      RefusedWith("\"" + text +
                  "\" is not a date YYYY-MM-DD (give the rules a "
                  "date-format for other forms)");
  StatementDate date;
  std::size_t at = 0;
  if (!ReadNumber(text, at, 4, 4, date.year)) return not_date;
  if (at >= text.size()) return not_date;
  // The second mark must equal the first: "2024/3/5" passes and "2024-3/5" does not.
  const char mark = text[at];
  if (mark != '-' && mark != '/' && mark != '.') return not_date;
  ++at;
  if (!ReadNumber(text, at, 1, 2, date.month)) return not_date;
  if (at >= text.size() || text[at++] != mark) return not_date;
  if (!ReadNumber(text, at, 1, 2, date.day) || at != text.size())
    return not_date;
  return Checked(text, date);
}

std::string Trimmed(const std::string& text) {
  std::size_t start = 0, end = text.size();
  while (start < end && std::isspace(static_cast<unsigned char>(text[start])))
    ++start;
  while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1])))
    --end;
  return text.substr(start, end - start);
}

// A currency symbol or code next to the number: anything but digits,
// marks, signs and brackets.
bool CurrencyByte(char c) {
  // Works byte by byte, so each byte of a UTF-8 currency sign counts, as do letters and blanks.
  return !Digit(c) && c != '.' && c != ',' && c != '+' && c != '-' &&
         c != '(' && c != ')';
}

// Takes the signs, brackets and currency symbols off both ends of `text`,
// leaving the number; false when they are not where they may stand.
bool StripAround(std::string& text, bool& negative) {
  // Each round takes one layer off the front, so sign and currency may come in either order: "-GBP
  // 5" and "GBP -5" both leave "5" with the sign turned. Brackets turn it as well, so "-(5)" is
  // positive.
  for (int round = 0; round < 4; ++round) {
    text = Trimmed(text);
    if (text.empty()) return true;
    if (text[0] == '+') {
      text.erase(0, 1);
    } else if (text[0] == '-') {
      negative = !negative;
      text.erase(0, 1);
    } else if (text[0] == '(' && text.back() == ')') {
      negative = !negative;
      text = text.substr(1, text.size() - 2);
    } else if (CurrencyByte(text[0])) {
      std::size_t end = 0;
      while (end < text.size() && CurrencyByte(text[end])) ++end;
      text.erase(0, end);
    } else {
      break;
    }
  }
  // Takes off a currency written after the number, as in "5.00 EUR". A minus at the end is no
  // currency byte and stays, so the caller refuses "5-".
  std::size_t end = text.size();
  while (end > 0 && CurrencyByte(text[end - 1])) --end;
  text.erase(end);
  return true;
}

}  // namespace

// The remainders bound the width of each part, so the text fits the buffer whatever the fields
// hold.
std::string StatementDate::Iso() const {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year % 10000, month % 100,
                day % 100);
  return text;
}

Outcome<StatementDate> ParseStatementDate(const std::string& text,
                                          const std::string& format) {
  const std::string date = Trimmed(text);
  if (date.empty()) return RefusedWith("the date is empty");
  return format.empty() ? ParseIsoLike(date) : ParseByFormat(date, format);
}

// Take "-1,234.5" with no decimal mark given: the sign comes off, the later mark "." is the
// decimal one, the whole part gives 1234, and the result is -(123400 + 50) = -123450.
Outcome<std::int64_t> ParseStatementAmount(const std::string& text,
                                           char decimal_mark) {
  const RefusalReason not_amount =
      RefusedWith("\"" + text + "\" is not an amount");
  std::string number = text;
  bool negative = false;
  StripAround(number, negative);
  // Blank text, or a currency with no figure, is 0 and not a refusal; callers that need a real
  // figure must test for it themselves.
  if (number.empty()) return std::int64_t{0};
  // Which mark is the decimal one.
  std::size_t points = 0, commas = 0;
  for (char c : number) {
    if (c == '.') ++points;
    if (c == ',') ++commas;
    if (!Digit(c) && c != '.' && c != ',' && c != ' ') return not_amount;
  }
  char mark = decimal_mark;
  // A mark given by the rules is taken at its word, and 0 means it is worked out from the text.
  // When both marks occur, the later one is the decimal.
  if (mark == 0) {
    const std::size_t last = number.find_last_of(".,");
    if (last == std::string::npos) {
      mark = '.';
    } else if (points > 0 && commas > 0) {
      mark = number[last];
    } else if (points + commas == 1) {
      // A lone mark with three digits after it, as in "1,234", reads equally well both ways.
      // "1,23" has no such doubt and gives 123 pence.
      if (number.size() - last - 1 == 3)
        return RefusedWith("\"" + text +
                           "\" could be a whole number with a group mark or "
                           "a decimal one; say which with decimal-mark");
      mark = number[last];
    } else {
      // A mark repeated on its own, as in "1,234,567", can only part groups, so the other one is
      // named as decimal and is then not found.
      mark = number[last] == '.' ? ',' : '.';  // marks of groups only
    }
  }
  const std::size_t decimal = number.find(mark);
  if (decimal != std::string::npos &&
      number.find(mark, decimal + 1) != std::string::npos)
    return not_amount;
  const std::string whole = number.substr(0, decimal);
  const std::string fraction =
      decimal == std::string::npos ? "" : number.substr(decimal + 1);
  // Group marks stand between digits of the whole part only.
  std::int64_t pence = 0;
  bool digits = false;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    const char c = whole[i];
    if (Digit(c)) {
      // Tested before multiplying, which keeps the sum near the limit, so that the later step to
      // pence still fits in 64 bits.
      if (pence > kMostPence / 10) return not_amount;
      pence = pence * 10 + (c - '0');
      digits = true;
      continue;
    }
    // A group mark, which may also be a blank, needs a digit before it and exactly three after it:
    // "1,234.00" passes and "12,34.00" does not.
    if (c == mark || i == 0 || !Digit(whole[i - 1])) return not_amount;
    std::size_t group = i + 1;
    while (group < whole.size() && Digit(whole[group])) ++group;
    if (group - i - 1 != 3) return not_amount;
  }
  for (char c : fraction)
    if (!Digit(c)) return not_amount;
  // Digits on one side are enough: ".50" is 50 pence and "5." is 500, but a mark alone is refused.
  if (!digits && fraction.empty()) return not_amount;
  // Further zeros lose nothing: with "." given as the mark, "1.500" is 150 pence while "1.505" is
  // refused.
  for (std::size_t i = 2; i < fraction.size(); ++i)
    if (fraction[i] != '0')
      return RefusedWith("\"" + text +
                         "\" has more than two decimals; the ledger holds "
                         "whole pence");
  pence *= 100;
  // The first decimal counts tens of pence, so "1.5" gives 150 and not 105.
  if (!fraction.empty()) pence += (fraction[0] - '0') * 10;
  if (fraction.size() > 1) pence += fraction[1] - '0';
  if (pence > kMostPence) return not_amount;
  return negative ? -pence : pence;
}

}  // namespace books
