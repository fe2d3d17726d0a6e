#include "library/money_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

namespace books {

namespace {

constexpr int kWidth = kMoneyTextWidth;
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

// The same powers as doubles: each is exact, so comparing a double with
// one of them is an exact comparison with the power itself.
constexpr double kWholeTens[] = {1e0, 1e1, 1e2, 1e3, 1e4,
                                 1e5, 1e6, 1e7, 1e8, 1e9};

// A value as `mantissa` * 2^-`shift`, exactly.
struct Binary {
  std::uint64_t mantissa;
  int shift;
};

// Whether the value, below 1, is at least 10^power (power from -17 to -1).
bool AtLeastTenth(const Binary& value, int power) {
  return Wide{value.mantissa} * kPowersOfTen[-power] >= Wide{1} << value.shift;
}

// The magnitudes the money texts meet (above 0.00009 after the zero test,
// below the largest size limit plus the rounding constant), for which the
// digits below are computed in 128-bit integers.
constexpr double kFastLow = 1e-6;
constexpr double kFastHigh = 1e9;

// floor(log10(magnitude)) for a magnitude from kFastLow to kFastHigh whose
// binary exponent is `binary` (magnitude = 1.f * 2^binary).
int DecimalExponent(double magnitude, const Binary& value, int binary) {
  // log10(2) is a little above 1233 / 4096: a first guess within one of
  // the answer, put right by exact comparisons.
  int decimal = binary * 1233 / 4096;
  if (magnitude >= 1.0) {
    while (decimal < 9 && magnitude >= kWholeTens[decimal + 1]) ++decimal;
    while (magnitude < kWholeTens[decimal]) --decimal;
    return decimal;
  }
  if (decimal > -1) decimal = -1;
  while (!AtLeastTenth(value, decimal)) --decimal;
  while (decimal + 1 < 0 && AtLeastTenth(value, decimal + 1)) ++decimal;
  return decimal;
}

// value / 10^cut, one function for each cut from 0 to 17, each dividing by
// a constant: the compiler turns that into a multiplication, where a
// division by a power looked up at run time is among the slowest
// instructions there are, and this runs for every amount shown.
template <std::size_t cut>
std::uint64_t DropDigits(std::uint64_t value) {
  return value / kPowersOfTen[cut];
}

template <std::size_t... cuts>
constexpr auto DigitDroppers(std::index_sequence<cuts...>) {
  return std::array<std::uint64_t (*)(std::uint64_t), sizeof...(cuts)>{
      &DropDigits<cuts>...};
}

constexpr auto kDropDigits = DigitDroppers(std::make_index_sequence<18>{});

// Two decimals for most amounts at the cost of one multiplication, where
// the rounding to significant digits lies two or more places beyond the
// pence: it then changes the pence only where the fraction of a penny
// rounds up into the next one, which takes 1 - 0.005 of a penny at the
// least. Below 126/128 of a penny the pence are those of the exact value,
// cut; above, false, and the exact rounding decides.
bool CutPence(const Binary& value, std::uint64_t& whole, std::uint64_t& kept) {
  if (value.shift < 7 || value.shift > 57) return false;
  const std::uint64_t pence_scaled = value.mantissa * 100;  // below 2^60
  const std::uint64_t fraction =
      pence_scaled & ((std::uint64_t{1} << value.shift) - 1);
  if ((fraction >> (value.shift - 7)) >= 126) return false;
  const std::uint64_t pence = pence_scaled >> value.shift;
  whole = pence / 100;
  kept = pence % 100;
  return true;
}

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
  // The rounding to `digits` lies two or more places beyond the pence below
  // 10^(digits - 4): always for 16 digits in the fast range.
  if (decimals == 2 && (digits >= 13 || magnitude < kWholeTens[digits - 4]) &&
      CutPence(value, whole, kept))
    return true;
  const int decimal = DecimalExponent(magnitude, value, exponent + 52);
  const int scale = digits - 1 - decimal;
  if (scale < decimals || scale > 17) return false;
  const Wide scaled = Wide{value.mantissa} * kPowersOfTen[scale];
  Wide units = scaled >> value.shift;
  const Wide rest = scaled - (units << value.shift);
  const Wide half = Wide{1} << (value.shift - 1);
  if (rest > half || (rest == half && (units & 1) != 0)) ++units;
  const std::uint64_t shown =
      kDropDigits[static_cast<std::size_t>(scale - decimals)](
          static_cast<std::uint64_t>(units));
  if (decimals == 2) {
    whole = shown / 100;
    kept = shown % 100;
  } else {
    whole = shown / kPowersOfTen[decimals];
    kept = shown % kPowersOfTen[decimals];
  }
  return true;
}

// "00" to "99", two digits a step.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536"
    "37383940414243444546474849505152535455565758596061626364656667686970717273"
    "7475767778798081828384858687888990919293949596979899";

// Writes the two digits of `pair` (below 100) just before `end`; returns
// where they start.
char* WritePair(char* end, std::uint64_t pair) {
  std::copy_n(kDigitPairs + 2 * pair, 2, end - 2);
  return end - 2;
}

// Writes the 10-character text of a whole part and `decimals` (2 or 4)
// kept decimals at `out`.
void AlignedDigits(std::uint64_t whole, std::uint64_t kept, int decimals,
                   char* out) {
  // Written from the right over blanks; a text longer than 10 keeps its
  // first 10.
  char text[32];
  std::fill_n(text, sizeof text, ' ');
  char* const end = text + sizeof text;
  char* start = WritePair(end, kept % 100);
  if (decimals == 4) start = WritePair(start, kept / 100);
  *--start = '.';
  for (; whole >= 100; whole /= 100) start = WritePair(start, whole % 100);
  if (whole >= 10) {
    start = WritePair(start, whole);
  } else {
    *--start = static_cast<char>('0' + whole);
  }
  if (end - start < kWidth) start = end - kWidth;
  std::copy_n(start, kWidth, out);
}

// From the plain decimal text to the fixed number of decimals: no point
// gets one, a leading point gets a "0", extra decimals are cut and missing
// ones filled with "0". Then right-aligned in 10 characters at `out`; a
// longer text keeps its first 10.
void Aligned(const char* digits, std::ptrdiff_t length, int decimals,
             char* out) {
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
  const std::ptrdiff_t size = text.Size();
  if (size >= kWidth) {
    std::copy_n(fixed, kWidth, out);
    return;
  }
  std::fill_n(out, kWidth - size, ' ');
  std::copy_n(fixed, size, out + kWidth - size);
}

// Writes the 10 characters at `out`; true when they are "SIZE ERROR".
bool FormatWith(double amount, const MoneyLayout& layout, char* out) {
  double absolute = std::fabs(amount);
  // Written so that a NaN, which is no amount at all, also lands here.
  if (!(absolute < layout.size_limit)) {
    std::copy_n("SIZE ERROR", kWidth, out);
    return true;
  }
  absolute += static_cast<double>(layout.rounding);
  // Up to 100 the amount is shown from its single-precision value to 7
  // significant digits, above from the double to 16.
  double magnitude = absolute;
  int digits = 16;
  if (absolute <= 100.0) {
    const float single = static_cast<float>(absolute);
    if (single < layout.zero_below) {
      AlignedDigits(0, 0, layout.decimals, out);
      return false;
    }
    magnitude = single;
    digits = 7;
  }
  std::uint64_t whole = 0;
  std::uint64_t kept = 0;
  if (RoundedDigits(magnitude, digits, layout.decimals, whole, kept)) {
    AlignedDigits(whole, kept, layout.decimals, out);
    return false;
  }
  char text[kPlainRoom];
  const std::ptrdiff_t length = WritePlainDecimal(text, magnitude, digits);
  Aligned(text, length, layout.decimals, out);
  return false;
}

constexpr MoneyLayout Money2Layout(double size_limit) {
  return MoneyLayout{size_limit, 0.004f, 0.009f, 2};
}
constexpr MoneyLayout kMoney4Layout{kMoney4Limit, 0.00004f, 0.00009f, 4};

MoneyText AsMoneyText(const char* text, bool size_error) {
  return MoneyText{std::string(text, kWidth), size_error};
}

}  // namespace

bool WriteMoneyText2(double amount, double size_limit, char* out) {
  return FormatWith(amount, Money2Layout(size_limit), out);
}

bool WriteMoneyText4(double amount, char* out) {
  return FormatWith(amount, kMoney4Layout, out);
}

MoneyText MoneyText2(double amount, double size_limit) {
  char text[kWidth];
  const bool size_error = WriteMoneyText2(amount, size_limit, text);
  return AsMoneyText(text, size_error);
}

MoneyText MoneyText4(double amount) {
  char text[kWidth];
  const bool size_error = WriteMoneyText4(amount, text);
  return AsMoneyText(text, size_error);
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
