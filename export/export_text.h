// The plain forms an export writes values in: ISO dates, pence and amounts
// with two decimals, and names and references as UTF-8 text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace books {

// YYYY-MM-DD of a stored date number YYMMDD; two-digit years 50 to 99 are
// 1950 to 1999, 00 to 49 are 2000 to 2049. Nothing for a number that is
// not a date of the calendar.
std::optional<std::string> IsoDate(double date_number);

// The amount in whole pence, rounded half away from zero. Meant for amounts
// money can hold (see BeyondMoney); larger ones are held at +-9e18 pence,
// and a value that is not a number gives 0.
std::int64_t Pence(double amount);

// "-1234.50": two decimals, a minus sign for a credit, no separators.
std::string PenceText(std::int64_t pence);

// Stored code page 437 bytes as UTF-8 with the blank padding at the end
// taken off; control codes come out as their graphic forms.
std::string StoredText(const std::string& bytes);

// `text` with every run of blanks made one blank and none at either end.
std::string SingleBlanks(const std::string& text);

}  // namespace books
