#include "library/money_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace books {

namespace {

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
  double a = std::fabs(amount);
  // Written so that a NaN, which is no amount at all, also lands here.
  if (!(a < layout.size_limit)) return MoneyText{"SIZE ERROR", true};
  a += static_cast<double>(layout.rounding);
  char digits[kPlainRoom];
  std::ptrdiff_t length = 0;
  if (a <= 100.0) {
    const float single = static_cast<float>(a);
    if (single < layout.zero_below) {
      digits[0] = '0';
      length = 1;
    } else {
      length = WritePlainDecimal(digits, single, 7);
    }
  } else {
    length = WritePlainDecimal(digits, a, 16);
  }
  return MoneyText{Aligned(digits, length, layout.decimals), false};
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
  char text[kPlainRoom];
  const std::ptrdiff_t length =
      WritePlainDecimal(text, magnitude, std::clamp(digits, 1, 40));
  return std::string(text, static_cast<std::size_t>(length));
}

}  // namespace books
