#include "library/money_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace books {

namespace {

constexpr int kWidth = 10;
constexpr double kMoney4Limit = 100000.0;

// The fixed quantities of one money layout.
struct MoneyLayout {
  double size_limit;
  float rounding;    // added to the magnitude (as its double value)
  float zero_below;  // singles below this show as zero
  int decimals;
};

std::string RightAligned(const std::string& text) {
  if (text.size() >= kWidth) return text.substr(0, kWidth);
  return std::string(kWidth - text.size(), ' ') + text;
}

std::string ZeroText(int decimals) {
  return "0." + std::string(static_cast<std::size_t>(decimals), '0');
}

// Steps from the plain decimal text to the fixed number of decimals: no
// point gets one, a leading point gets a "0", extra decimals are cut and
// missing ones filled with "0".
std::string WithDecimals(std::string digits, int decimals) {
  const std::size_t point = digits.find('.');
  if (point == std::string::npos) {
    return digits + "." + std::string(static_cast<std::size_t>(decimals), '0');
  }
  if (point == 0) digits.insert(0, "0");
  const std::size_t kept_point = digits.find('.');
  const std::size_t wanted =
      kept_point + 1 + static_cast<std::size_t>(decimals);
  if (digits.size() > wanted) digits.resize(wanted);
  digits.append(wanted - digits.size(), '0');
  return digits;
}

MoneyText FormatWith(double amount, const MoneyLayout& layout) {
  double a = std::fabs(amount);
  // Written so that a NaN, which is no amount at all, also lands here.
  if (!(a < layout.size_limit)) return MoneyText{"SIZE ERROR", true};
  a += static_cast<double>(layout.rounding);
  std::string digits;
  if (a <= 100.0) {
    const float single = static_cast<float>(a);
    if (single < layout.zero_below) {
      return MoneyText{RightAligned(ZeroText(layout.decimals)), false};
    }
    digits = PlainDecimal(single, 7);
  } else {
    digits = PlainDecimal(a, 16);
  }
  return MoneyText{RightAligned(WithDecimals(digits, layout.decimals)), false};
}

}  // namespace

MoneyText MoneyText2(double amount, double size_limit) {
  return FormatWith(amount, MoneyLayout{size_limit, 0.004f, 0.009f, 2});
}

MoneyText MoneyText4(double amount) {
  return FormatWith(amount, MoneyLayout{kMoney4Limit, 0.00004f, 0.00009f, 4});
}

std::string PlainDecimal(double value, int digits) {
  const double magnitude = std::fabs(value);
  if (!std::isfinite(magnitude)) return std::isnan(magnitude) ? "nan" : "inf";
  if (magnitude == 0) return "0";
  digits = std::clamp(digits, 1, 40);
  // d.ddddde+XX: the rounding to `digits` significant digits is printf's.
  char buffer[80];
  std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, magnitude);
  const std::string scientific = buffer;
  const std::size_t e_pos = scientific.find('e');
  const int exponent = std::atoi(scientific.c_str() + e_pos + 1);
  std::string mantissa;
  for (std::size_t i = 0; i < e_pos; ++i) {
    if (scientific[i] != '.') mantissa += scientific[i];
  }
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();

  // The value is 0.mantissa * 10^(exponent + 1).
  const int whole_digits = exponent + 1;
  if (whole_digits <= 0) {
    return "." + std::string(static_cast<std::size_t>(-whole_digits), '0') +
           mantissa;
  }
  const auto whole = static_cast<std::size_t>(whole_digits);
  if (mantissa.size() <= whole) {
    return mantissa + std::string(whole - mantissa.size(), '0');
  }
  return mantissa.substr(0, whole) + "." + mantissa.substr(whole);
}

}  // namespace books
