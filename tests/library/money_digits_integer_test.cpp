// The money texts against the integer digits they were computed with
// before the pence were taken from one multiplication (that code is kept
// here, unchanged, as the reference): every amount must give the same
// characters, for many random amounts of every kind the ledger holds and
// for the amounts where a fraction of a penny is about to round into the
// next penny, which is where the two ways part.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "library/money_text.h"

namespace books::testing {
namespace {

// ---- The reference: the former implementation, word for word. ----
namespace reference {

constexpr int kWidth = 10;
constexpr double kMoney4Limit = 100000.0;
// Room for the longest plain decimal text: 40 digits, a point and the
// zeros of an exponent of a double (up to 324 either way).
constexpr int kPlainRoom = 400;

// The fixed quantities of one money layout.
struct MoneyLayout {
  double size_limit;
  float rounding;    // added to the magnitude (as its double value)
  float zero_below;  // singles below this show as zero
  int decimals;
};

// Texts are built in fixed buffers: the money routines run for every
// amount shown or printed, and a heap allocation or a printf call per
// amount would be most of their cost.
class TextBuilder {
 public:
  explicit TextBuilder(char* start) : start_(start), end_(start) {}
  void Add(char c) { *end_++ = c; }
  void Add(const char* from, const char* to) {
    end_ = std::copy(from, to, end_);
  }
  void AddRepeated(char c, std::ptrdiff_t count) {
    if (count > 0) end_ = std::fill_n(end_, count, c);
  }
  std::ptrdiff_t Size() const { return end_ - start_; }

 private:
  char* start_;
  char* end_;
};

// Writes the plain decimal text of `magnitude` (finite, above 0) rounded to
// `digits` significant digits; returns its length.
std::ptrdiff_t WritePlainDecimal(char* out, double magnitude, int digits) {
  // d.ddde+XX, rounded to `digits` significant digits from the exact binary
  // value, ties to even.
  char scientific[64];
  const char* const end =
      std::to_chars(scientific, scientific + sizeof scientific, magnitude,
                    std::chars_format::scientific, digits - 1)
          .ptr;
  const char* const e =
      std::find(static_cast<const char*>(scientific), end, 'e');
  int exponent = 0;
  std::from_chars(e[1] == '+' ? e + 2 : e + 1, end, exponent);

  char mantissa[48];
  TextBuilder kept(mantissa);
  kept.Add(scientific[0]);
  if (e - scientific > 2) kept.Add(scientific + 2, e);
  std::ptrdiff_t length = kept.Size();
  while (length > 1 && mantissa[length - 1] == '0') --length;

  // The value is 0.mantissa * 10^(exponent + 1).
  const int whole = exponent + 1;
  TextBuilder text(out);
  if (whole <= 0) {
    text.Add('.');
    text.AddRepeated('0', -whole);
    text.Add(mantissa, mantissa + length);
  } else if (length <= whole) {
    text.Add(mantissa, mantissa + length);
    text.AddRepeated('0', whole - length);
  } else {
    text.Add(mantissa, mantissa + whole);
    text.Add('.');
    text.Add(mantissa + whole, mantissa + length);
  }
  return text.Size();
}

using Wide = unsigned __int128;

constexpr std::uint64_t kPowersOfTen[] = {1ULL,
                                          10ULL,
                                          100ULL,
                                          1000ULL,
                                          10000ULL,
                                          100000ULL,
                                          1000000ULL,
                                          10000000ULL,
                                          100000000ULL,
                                          1000000000ULL,
                                          10000000000ULL,
                                          100000000000ULL,
                                          1000000000000ULL,
                                          10000000000000ULL,
                                          100000000000000ULL,
                                          1000000000000000ULL,
                                          10000000000000000ULL,
                                          100000000000000000ULL};

// A value as `mantissa` * 2^-`shift`, exactly.
struct Binary {
  std::uint64_t mantissa;
  int shift;
};

// Whether the value is at least 10^power (power from -17 to 17; the value
// between kFastLow and kFastHigh).
bool AtLeastPowerOfTen(const Binary& value, int power) {
  if (power >= 0)
    return Wide{value.mantissa} >= Wide{kPowersOfTen[power]} << value.shift;
  return Wide{value.mantissa} * kPowersOfTen[-power] >= Wide{1} << value.shift;
}

// The magnitudes the money texts meet (above 0.00009 after the zero test,
// below the largest size limit plus the rounding constant), for which the
// digits below are computed in 128-bit integers.
constexpr double kFastLow = 1e-6;
constexpr double kFastHigh = 1e9;

// The money text's digits from `magnitude` rounded to `digits`
// significant digits (ties to even on the exact binary value, as a
// decimal conversion with that precision rounds), the decimals beyond
// `decimals` cut: the whole part and the kept decimals as integers. False
// where the magnitude lies outside the range the integers hold.
bool RoundedDigits(double magnitude, int digits, int decimals,
                   std::uint64_t& whole, std::uint64_t& kept) {
  if (!(magnitude >= kFastLow && magnitude < kFastHigh)) return false;
  // A normal double: 52 stored bits under a hidden 1, and the exponent.
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int exponent = static_cast<int>(bits >> 52) - 1075;
  const Binary value{(bits & ((1ULL << 52) - 1)) | (1ULL << 52), -exponent};
  // log10(2) is about 1233 / 4096: a first guess of the decimal exponent,
  // put right by the exact comparisons.
  int decimal = (exponent + 52) * 1233 / 4096;
  while (!AtLeastPowerOfTen(value, decimal)) --decimal;
  while (AtLeastPowerOfTen(value, decimal + 1)) ++decimal;
  const int scale = digits - 1 - decimal;
  if (scale < decimals || scale > 17) return false;
  const Wide scaled = Wide{value.mantissa} * kPowersOfTen[scale];
  Wide units = scaled >> value.shift;
  const Wide rest = scaled - (units << value.shift);
  const Wide half = Wide{1} << (value.shift - 1);
  if (rest > half || (rest == half && (units & 1) != 0)) ++units;
  const auto rounded = static_cast<std::uint64_t>(units);
  whole = rounded / kPowersOfTen[scale];
  kept = rounded % kPowersOfTen[scale] / kPowersOfTen[scale - decimals];
  return true;
}

// The 10-character text of a whole part and `decimals` kept decimals.
std::string AlignedDigits(std::uint64_t whole, std::uint64_t kept,
                          int decimals) {
  // Written from the right; a text longer than 10 keeps its first 10.
  char text[32];
  char* const end = text + sizeof text;
  char* start = end;
  for (int i = 0; i < decimals; ++i, kept /= 10)
    *--start = static_cast<char>('0' + kept % 10);
  *--start = '.';
  do {
    *--start = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  while (end - start < kWidth) *--start = ' ';
  return std::string(start, kWidth);
}

// From the plain decimal text to the fixed number of decimals: no point
// gets one, a leading point gets a "0", extra decimals are cut and missing
// ones filled with "0". Then right-aligned in 10 characters; a longer text
// keeps its first 10.
std::string Aligned(const char* digits, std::ptrdiff_t length, int decimals) {
  char fixed[kPlainRoom + 16];
  TextBuilder text(fixed);
  const char* const end = digits + length;
  const char* const point = std::find(digits, end, '.');
  if (point == digits) text.Add('0');
  text.Add(digits, point);
  text.Add('.');
  std::ptrdiff_t kept = 0;
  if (point != end) {
    kept = std::min<std::ptrdiff_t>(end - point - 1, decimals);
    text.Add(point + 1, point + 1 + kept);
  }
  text.AddRepeated('0', decimals - kept);
  const auto size = static_cast<std::size_t>(text.Size());
  if (size >= kWidth) return std::string(fixed, kWidth);
  std::string aligned(kWidth - size, ' ');
  aligned.append(fixed, size);
  return aligned;
}

MoneyText FormatWith(double amount, const MoneyLayout& layout) {
  double absolute = std::fabs(amount);
  // Written so that a NaN, which is no amount at all, also lands here.
  if (!(absolute < layout.size_limit)) return MoneyText{"SIZE ERROR", true};
  absolute += static_cast<double>(layout.rounding);
  // Up to 100 the amount is shown from its single-precision value to 7
  // significant digits, above from the double to 16.
  double magnitude = absolute;
  int digits = 16;
  if (absolute <= 100.0) {
    const float single = static_cast<float>(absolute);
    if (single < layout.zero_below)
      return MoneyText{AlignedDigits(0, 0, layout.decimals), false};
    magnitude = single;
    digits = 7;
  }
  std::uint64_t whole = 0;
  std::uint64_t kept = 0;
  if (RoundedDigits(magnitude, digits, layout.decimals, whole, kept))
    return MoneyText{AlignedDigits(whole, kept, layout.decimals), false};
  char text[kPlainRoom];
  const std::ptrdiff_t length = WritePlainDecimal(text, magnitude, digits);
  return MoneyText{Aligned(text, length, layout.decimals), false};
}

MoneyText MoneyText2(double amount, double size_limit) {
  return FormatWith(amount, MoneyLayout{size_limit, 0.004f, 0.009f, 2});
}

MoneyText MoneyText4(double amount) {
  return FormatWith(amount, MoneyLayout{kMoney4Limit, 0.00004f, 0.00009f, 4});
}

}  // namespace reference

constexpr double kLimits[] = {10000000.0, 100000000.0};

// Counts the amounts whose texts differ and shows the first few.
class Comparison {
 public:
  void Check(double amount) {
    ++checked_;
    for (double limit : kLimits)
      Same(amount, limit, MoneyText2(amount, limit),
           reference::MoneyText2(amount, limit));
    Same(amount, 0, MoneyText4(amount), reference::MoneyText4(amount));
  }
  // The amount and its neighbours `steps` representable values either way.
  void CheckAround(double amount, int steps) {
    double below = amount;
    double above = amount;
    Check(amount);
    for (int i = 0; i < steps; ++i) {
      below = std::nextafter(below, -INFINITY);
      above = std::nextafter(above, INFINITY);
      Check(below);
      Check(above);
    }
  }
  long Checked() const { return checked_; }
  long Differences() const { return differences_; }

 private:
  void Same(double amount, double limit, const MoneyText& now,
            const MoneyText& before) {
    if (now.text == before.text && now.size_error == before.size_error) return;
    if (++differences_ > 10) return;
    char shown[64];
    std::snprintf(shown, sizeof shown, "%.17g", amount);
    ADD_FAILURE() << (limit == 0 ? "MoneyText4" : "MoneyText2") << " of "
                  << shown << ": \"" << now.text << "\", formerly \""
                  << before.text << "\"";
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
  std::uint64_t state_ = 20261224;
};

TEST(MoneyDigitsIntegerTest, RandomAmountsGiveTheFormerTexts) {
  Comparison comparison;
  Sequence sequence;
  for (int i = 0; i < 250000; ++i) {
    // Whole pence either side up to beyond the larger size limit, as
    // amounts are typed.
    const std::uint64_t pence = sequence.Next() >> 24;
    const double sign = pence % 2 == 0 ? 1 : -1;
    comparison.Check(sign * static_cast<double>(pence % 20000000000ULL) /
                     100.0);
    // Running balances: sums of pence, a little off whole pence.
    double balance = 0;
    for (int k = 0; k < 3; ++k)
      balance += static_cast<double>(sequence.Next() % 2000000) / 100.0 - 5000;
    comparison.Check(balance);
    // Any magnitude from 1e-7 to 1e10 with all its binary digits.
    comparison.Check(std::pow(10.0, -7 + 17 * sequence.Unit()));
    // Any bit pattern of a double.
    comparison.Check(std::bit_cast<double>(sequence.Next()));
  }
  EXPECT_EQ(comparison.Differences(), 0)
      << comparison.Checked() << " amounts checked";
}

TEST(MoneyDigitsIntegerTest,
     FractionsAboutToReachTheNextPennyGiveTheFormerTexts) {
  Comparison comparison;
  Sequence sequence;
  // After the rounding constant is added, a magnitude whose fraction of a
  // penny lies from 0.98 to just under 1 (the 7- or 16-digit rounding may
  // then carry into the pence), at every size the texts meet.
  for (double base : {0.01, 0.1, 0.99, 1.0, 9.99, 10.0, 12.34, 99.99, 100.0,
                      100.01, 999.99, 1000.0, 12345.67, 99999.99, 1000000.0,
                      9999999.98, 10000000.0, 99999999.98}) {
    for (int i = 0; i < 4000; ++i) {
      const double fraction = 0.98 + 0.02 * sequence.Unit();
      comparison.Check(base + fraction / 100.0 - 0.004);
    }
    // The fraction 9s right up to the next penny, in decimal steps.
    for (double gap = 1e-3; gap > 1e-15; gap /= 10)
      comparison.CheckAround(base + 0.01 - gap * 0.01 - 0.0040000002, 8);
  }
  // 126/128 of a penny, where the quick pence give way to the exact ones.
  for (int cents = 0; cents < 20000; ++cents)
    comparison.CheckAround(cents / 100.0 + 0.01 * 126.0 / 128.0 - 0.0040000002,
                           4);
  // Around every .xx5 and .xx6 below 200, across the change of precision
  // at 100, and around whole pence.
  for (int cents = 0; cents < 20000; ++cents)
    for (double offset : {0.005, 0.006, 0.0})
      comparison.CheckAround(cents / 100.0 + offset, 2);
  // The precision change at 100, the zero texts, the size limits.
  for (double edge : {100.0,
                      100.0 - 0.004,
                      100.0 - 0.0040000002,
                      99.996,
                      99.999,
                      100.004,
                      0.009 - 0.004,
                      0.005,
                      0.0050000002,
                      0.00009,
                      0.00005,
                      999.996,
                      1000.0 - 0.0040000002,
                      10000000.0,
                      9999999.995,
                      100000000.0,
                      99999999.995,
                      100000.0,
                      99999.99995,
                      1e-6,
                      1e9})
    comparison.CheckAround(edge, 64);
  EXPECT_EQ(comparison.Differences(), 0)
      << comparison.Checked() << " amounts checked";
}

}  // namespace
}  // namespace books::testing
