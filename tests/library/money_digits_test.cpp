// The money texts against the printf-based formatting the system printed
// with before (kept here, unchanged, as the reference): every amount must
// give the same characters, for many random amounts and for the amounts
// where the rounding, the precision or the size limit changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "library/money_text.h"

namespace books::testing {
namespace {

// ---- The reference: the former implementation, word for word. ----
namespace reference {

constexpr int kWidth = 10;
constexpr double kMoney4Limit = 100000.0;

struct MoneyLayout {
  double size_limit;
  float rounding;
  float zero_below;
  int decimals;
};

std::string PlainDecimal(double value, int digits) {
  const double magnitude = std::fabs(value);
  if (!std::isfinite(magnitude)) return std::isnan(magnitude) ? "nan" : "inf";
  if (magnitude == 0) return "0";
  digits = std::clamp(digits, 1, 40);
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

std::string RightAligned(const std::string& text) {
  if (text.size() >= kWidth) return text.substr(0, kWidth);
  return std::string(kWidth - text.size(), ' ') + text;
}

std::string ZeroText(int decimals) {
  return "0." + std::string(static_cast<std::size_t>(decimals), '0');
}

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

MoneyText MoneyText2(double amount, double size_limit) {
  return FormatWith(amount, MoneyLayout{size_limit, 0.004f, 0.009f, 2});
}

MoneyText MoneyText4(double amount) {
  return FormatWith(amount, MoneyLayout{kMoney4Limit, 0.00004f, 0.00009f, 4});
}

}  // namespace reference

constexpr double kLimits[] = {10000000.0, 100000000.0};

// Counts the amounts that differ and shows the first few.
class Comparison {
 public:
  void Check(double amount) {
    ++checked_;
    for (double limit : kLimits)
      Same(amount, "MoneyText2 limit " + std::to_string(limit),
           MoneyText2(amount, limit), reference::MoneyText2(amount, limit));
    Same(amount, "MoneyText4", MoneyText4(amount),
         reference::MoneyText4(amount));
    for (int digits : {7, 16}) {
      const std::string now = PlainDecimal(amount, digits);
      const std::string before = reference::PlainDecimal(amount, digits);
      if (now != before)
        Report(amount, "PlainDecimal " + std::to_string(digits), now, before);
    }
  }
  long Checked() const { return checked_; }
  long Differences() const { return differences_; }

 private:
  void Same(double amount, const std::string& what, const MoneyText& now,
            const MoneyText& before) {
    if (now.text != before.text || now.size_error != before.size_error)
      Report(amount, what, now.text, before.text);
  }
  void Report(double amount, const std::string& what, const std::string& now,
              const std::string& before) {
    if (++differences_ <= 10) {
      char shown[64];
      std::snprintf(shown, sizeof shown, "%.17g", amount);
      ADD_FAILURE() << what << " of " << shown << ": \"" << now
                    << "\", formerly \"" << before << "\"";
    }
  }
  long checked_ = 0;
  long differences_ = 0;
};

// A fixed pseudo-random sequence (64-bit LCG).
class Sequence {
 public:
  std::uint64_t Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return state_;
  }
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1p-53; }

 private:
  std::uint64_t state_ = 20260315;
};

// An amount and its neighbours a few representable steps either way.
void CheckAround(Comparison& comparison, double amount, int steps) {
  double below = amount;
  double above = amount;
  comparison.Check(amount);
  for (int i = 0; i < steps; ++i) {
    below = std::nextafter(below, -INFINITY);
    above = std::nextafter(above, INFINITY);
    comparison.Check(below);
    comparison.Check(above);
  }
}

TEST(MoneyDigitsTest, RandomAmountsGiveTheFormerTexts) {
  Comparison comparison;
  Sequence sequence;
  for (int i = 0; i < 50000; ++i) {
    // Whole pence up to the larger size limit, as amounts are typed, either
    // side.
    const std::uint64_t pence = sequence.Next() >> 30;
    const double sign = pence % 2 == 0 ? 1 : -1;
    comparison.Check(sign * static_cast<double>(pence % 10000000000ULL) /
                     100.0);
    // Any magnitude from 1e-6 to 1e9, with all its binary digits.
    comparison.Check(std::pow(10.0, -6 + 15 * sequence.Unit()));
    // Sums of pence as running balances leave them: off by a little.
    const double balance =
        static_cast<double>(pence % 100000000ULL) / 100.0 + 0.1 + 0.2 - 0.3;
    comparison.Check(balance);
    // Singles widened to double, as rates and dates are held.
    comparison.Check(static_cast<float>(100.0 * sequence.Unit()));
  }
  EXPECT_EQ(comparison.Differences(), 0)
      << comparison.Checked() << " amounts checked";
}

TEST(MoneyDigitsTest, AmountsWhereTheTextChangesGiveTheFormerTexts) {
  Comparison comparison;
  // The third decimal rounds up only from 6: around every .xx5 and .xx6
  // below 200 (across the change of precision at 100), and around them at
  // the larger magnitudes.
  for (int cents = 0; cents < 20000; ++cents) {
    for (double offset : {0.005, 0.006, 0.0})
      CheckAround(comparison, cents / 100.0 + offset, 1);
  }
  for (double base : {9999.0, 123456.0, 999999.0, 5000000.0, 9999999.0,
                      12345678.0, 99999999.0}) {
    for (int cents = 0; cents < 100; ++cents)
      for (double offset : {0.005, 0.006, 0.0})
        CheckAround(comparison, base + cents / 100.0 + offset, 2);
  }
  // Four decimals: around every .xxxx5 below 2.
  for (int tenths = 0; tenths < 20000; ++tenths)
    CheckAround(comparison, tenths / 10000.0 + 0.00005, 1);
  // Where the precision changes at 100 (after 0.004 is added), the zero
  // texts end, and the size limits.
  for (double edge : {100.0,        100.0 - 0.004, 100.0 - 0.0040000002,
                      99.994,       99.995,        99.996,
                      99.999,       100.004,       100.005,
                      0.009,        0.009 - 0.004, 0.005,
                      0.0050000002, 0.00009,       0.00005,
                      0.00004,      10000000.0,    10000000.0 - 0.005,
                      9999999.99,   9999999.995,   100000000.0,
                      99999999.99,  100000.0,      99999.9999,
                      99999.99995}) {
    CheckAround(comparison, edge, 64);
    CheckAround(comparison, -edge, 2);
  }
  // What is no amount at all, and the extremes of a double.
  for (double odd : {0.0, -0.0, std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::denorm_min(),
                     std::numeric_limits<double>::min(),
                     std::numeric_limits<double>::max(), 1e-300, 1e300})
    CheckAround(comparison, odd, 2);
  EXPECT_EQ(comparison.Differences(), 0)
      << comparison.Checked() << " amounts checked";
}

}  // namespace
}  // namespace books::testing
