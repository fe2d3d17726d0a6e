/*
 * Turns stored values into the text the export formats share. Dates are checked against the
 * calendar, amounts go from floating point to whole pence and from there to decimals, and stored
 * names lose their padding before conversion to UTF-8. Pence and PenceText work as a pair, so that
 * sums can be made exactly in between.
 */
#include "export/export_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/cp437.h"
#include "library/date_order.h"

namespace books {

std::optional<std::string> IsoDate(double date_number) {
  // Written as a negated range so that a NaN, which fails every comparison, is refused as well.
  if (!(date_number >= 0 && date_number < 1000000)) return std::nullopt;
  const long number = std::lround(date_number);
  // Allows for small floating-point error: 261203.0004 is read as 261203, giving 26, 12 and 3, but
  // 261203.5 is refused.
  if (std::fabs(date_number - static_cast<double>(number)) > 1e-3)
    return std::nullopt;
  const int yy = static_cast<int>(number / 10000);
  const int month = static_cast<int>(number / 100 % 100);
  const int day = static_cast<int>(number % 100);
  const int year = FullYear(yy);
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  // Must come before the day test, which uses the month as an index into kDays.
  if (month < 1 || month > 12 || day < 1) return std::nullopt;
  if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0))
    return std::nullopt;
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return std::string(text);
}

std::int64_t Pence(double amount) {
  // Only amounts BeyondMoney passes reach here; anything else is held to
  // a defined value rather than left to the conversion.
  constexpr double kMostPence = 9e18;
  // The product can fall just short: 1.15 * 100.0 is slightly under 115, so it is rounded below,
  // not cut off.
  const double pence = amount * 100.0;
  if (std::isnan(pence)) return 0;
  if (std::fabs(pence) >= kMostPence)
    return pence < 0 ? -static_cast<std::int64_t>(kMostPence)
                     : static_cast<std::int64_t>(kMostPence);
  return static_cast<std::int64_t>(std::llround(pence));
}

// The sign is printed apart from the size, because -5 pence has 0 whole pounds and would lose it:
// the result is "-0.05".
std::string PenceText(std::int64_t pence) {
  // The size as unsigned, so that the most negative value has one too.
  const std::uint64_t magnitude = pence < 0
                                      ? 0 - static_cast<std::uint64_t>(pence)
                                      : static_cast<std::uint64_t>(pence);
  char text[32];
  std::snprintf(text, sizeof text, "%s%llu.%02llu", pence < 0 ? "-" : "",
                static_cast<unsigned long long>(magnitude / 100),
                static_cast<unsigned long long>(magnitude % 100));
  return std::string(text);
}

std::string StoredText(const std::string& bytes) {
  std::string text = bytes;
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
    text.pop_back();
  return Cp437StringToUtf8(text);
}

// A blank is kept only after another character, so at most one is left at the end to remove: "  A
// B " gives "A B".
std::string SingleBlanks(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace books
