// The text forms of amounts: two decimals in 10 characters (with a size
// limit) and four decimals in 10 characters. Rounding adds a small constant
// to the magnitude and then cuts the decimals, so the third decimal rounds
// up only from 6 upwards.
#pragma once

#include <string>

namespace books {

inline constexpr int kMoneyTextWidth = 10;

struct MoneyText {
  std::string text;         // exactly 10 characters
  bool size_error = false;  // text is "SIZE ERROR"
};

// The text of FormatMoney for `amount` under `size_limit` (100 000 000 or
// 10 000 000 depending on the program).
MoneyText MoneyText2(double amount, double size_limit);

// The text of FormatMoney4 (size limit 100 000).
MoneyText MoneyText4(double amount);

// The same texts written as kMoneyTextWidth characters at `out`, for
// callers that build a longer text around them; true when the text is
// "SIZE ERROR".
bool WriteMoneyText2(double amount, double size_limit, char* out);
bool WriteMoneyText4(double amount, char* out);

// The decimal text of `value` rounded to at most `digits` significant
// digits, in plain form: no exponent, no sign, no leading zero before the
// point, no trailing zeros after it (0.5 gives ".5", 12 gives "12").
std::string PlainDecimal(double value, int digits);

}  // namespace books
