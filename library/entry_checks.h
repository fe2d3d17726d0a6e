// Checks that turn typed text into values: digits, dates and amounts, and
// the conversion of a stored date number back into text.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace books {

// Days of January to December as two-character texts. February's entry is
// rewritten ("29" or "28") by every ValidateDate before it is used.
using MonthLengthTable = std::array<std::string, 12>;
MonthLengthTable StandardMonthLengths();

// True when `text` is non-empty and holds only the digits 0 to 9.
bool CheckDigits(const std::string& text);

struct DateCheck {
  bool ok = false;
  std::string text;       // DD.MM.YY when ok
  float date_number = 0;  // YYMMDD when ok
};

// Checks a six-character DDMMYY text. `months` is the program's month length
// table, whose February entry is set for the year typed.
DateCheck ValidateDate(const std::string& text, MonthLengthTable& months);

struct AmountCheck {
  bool ok = false;
  double amount = 0;    // the numeric value of the typed text
  std::string display;  // 10 characters, right-aligned, two (four) decimals
};

// An optional leading "-", digits, and optionally a point followed by
// exactly two digits.
AmountCheck ValidateAmount(const std::string& text);
// The same with four decimals; magnitudes of 100000 or more are refused.
AmountCheck ValidateAmount4(const std::string& text);

// DD.MM.YY of a date number YYMMDD; 0 gives 00.00.00.
std::string DateToText(double date_number);
// The same for the 4 bytes of a stored date field (MBF single).
std::string DateToText(const std::uint8_t* stored_single);

}  // namespace books
