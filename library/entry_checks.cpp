#include "library/entry_checks.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

#include "library/number_encoding.h"

namespace books {

namespace {

constexpr std::size_t kDisplayWidth = 10;
constexpr int kFebruary = 2;

// Right-aligns in 10 characters; a longer text keeps its rightmost 10.
std::string RightmostTen(const std::string& text) {
  if (text.size() >= kDisplayWidth) {
    return text.substr(text.size() - kDisplayWidth);
  }
  return std::string(kDisplayWidth - text.size(), ' ') + text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The numeric value of an amount text already known to be an optional "-",
// digits and at most one point. False when the value is beyond a double.
bool AmountValue(const std::string& text, double& value) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc() && end == last;
}

// The amount checks of two and four decimals differ only in these.
struct AmountLayout {
  std::size_t decimals;
  bool has_limit;
  double limit;
};

AmountCheck CheckAmount(const std::string& text, const AmountLayout& layout) {
  AmountCheck result;
  std::string working = text;
  if (!working.empty() && working.front() == '-') {
    if (working.size() < 2) return result;
    working.erase(0, 1);
  }
  bool point_given = false;
  const std::size_t point_from_right = layout.decimals + 1;
  if (working.size() >= point_from_right &&
      working[working.size() - point_from_right] == '.') {
    point_given = true;
    working.erase(working.size() - point_from_right, 1);
  }
  if (!CheckDigits(working)) return result;
  double amount = 0;
  if (!AmountValue(text, amount)) return result;
  if (layout.has_limit && std::fabs(amount) >= layout.limit) return result;

  std::string display = text;
  if (!point_given) display += "." + std::string(layout.decimals, '0');
  display = RightmostTen(display);
  // The character before the point: a typed ".50" shows as "0.50".
  const std::size_t before_point = kDisplayWidth - layout.decimals - 2;
  if (!IsDigit(display[before_point])) {
    display = RightmostTen(display.substr(0, before_point + 1) + "0" +
                           display.substr(before_point + 1));
  }
  result.ok = true;
  result.amount = amount;
  result.display = display;
  return result;
}

bool IsLeapYear(const std::string& year_text) {
  return std::stoi(year_text) % 4 == 0;
}

}  // namespace

MonthLengthTable StandardMonthLengths() {
  return {"31", "00", "31", "30", "31", "30",
          "31", "31", "30", "31", "30", "31"};
}

bool CheckDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

DateCheck ValidateDate(const std::string& text, MonthLengthTable& months) {
  DateCheck result;
  if (text.size() != 6 || !CheckDigits(text)) return result;
  const std::string day = text.substr(0, 2);
  const std::string month = text.substr(2, 2);
  const std::string year = text.substr(4, 2);
  if (month < "01" || month > "12") return result;
  months[kFebruary - 1] = IsLeapYear(year) ? "29" : "28";
  const std::string& month_length = months[std::stoi(month) - 1];
  if (day < "01" || day > month_length) return result;
  result.ok = true;
  result.text = day + "." + month + "." + year;
  result.date_number = static_cast<float>(std::stoi(year + month + day));
  return result;
}

AmountCheck ValidateAmount(const std::string& text) {
  return CheckAmount(text, AmountLayout{2, false, 0});
}

AmountCheck ValidateAmount4(const std::string& text) {
  return CheckAmount(text, AmountLayout{4, true, 100000.0});
}

std::string DateToText(double date_number) {
  // Stored dates are whole numbers YYMMDD, rounded half away from zero;
  // anything that cannot be written as six digits reads as no date (a
  // negative number rounds to below 0 or to 0, which reads the same).
  if (!(date_number >= 0 && date_number < 999999.5)) return "00.00.00";
  // Every shown posting passes here: rounded and cut into digits by
  // arithmetic, not by library calls. The fraction below is exact.
  const auto truncated = static_cast<unsigned>(date_number);
  const unsigned number =
      truncated + (date_number - truncated >= 0.5 ? 1u : 0u);
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233"
      "34353637383940414243444546474849505152535455565758596061626364656667"
      "6869707172737475767778798081828384858687888990919293949596979899";
  const char* const year = kPairs + 2 * (number / 10000);
  const char* const month = kPairs + 2 * (number / 100 % 100);
  const char* const day = kPairs + 2 * (number % 100);
  const char text[8] = {day[0],   day[1], '.',     month[0],
                        month[1], '.',    year[0], year[1]};
  return std::string(text, sizeof text);
}

std::string DateToText(const std::uint8_t* stored_single) {
  return DateToText(static_cast<double>(DecodeSingle(stored_single)));
}

}  // namespace books
