// The decoding of stored singles and doubles against the way it was done
// before their bits were laid out directly (kept here, unchanged, as the
// reference): every stored pattern must give the same value, bit for bit,
// and the date texts the same characters as before.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "library/entry_checks.h"
#include "library/number_encoding.h"

namespace books::testing {
namespace {

// ---- The reference: the former implementation, word for word. ----
namespace reference {

std::uint64_t ReadMantissa(const std::uint8_t* in, int mantissa_bytes) {
  std::uint64_t mantissa = 0;
  for (int i = mantissa_bytes - 1; i >= 0; --i) {
    mantissa = (mantissa << 8) | in[i];
  }
  return mantissa | (std::uint64_t{1} << (8 * mantissa_bytes - 1));
}

bool ReadNegative(const std::uint8_t* in, int mantissa_bytes) {
  return (in[mantissa_bytes - 1] & 0x80) != 0;
}

double PowerOfTwo(int e) {
  return std::bit_cast<double>(static_cast<std::uint64_t>(e + 1023) << 52);
}

float DecodeSingle(const std::uint8_t* in) {
  const int exponent_byte = in[3];
  if (exponent_byte == 0) return 0.0f;
  const double magnitude = static_cast<double>(ReadMantissa(in, 3)) *
                           PowerOfTwo(exponent_byte - 152);
  const float result = static_cast<float>(magnitude);
  return ReadNegative(in, 3) ? -result : result;
}

double DecodeDouble(const std::uint8_t* in) {
  const int exponent_byte = in[7];
  if (exponent_byte == 0) return 0.0;
  std::uint64_t mantissa = ReadMantissa(in, 7);
  const std::uint64_t rest = mantissa & 0x7;
  mantissa >>= 3;
  if (rest > 4 || (rest == 4 && (mantissa & 1) != 0)) ++mantissa;
  const double magnitude =
      static_cast<double>(mantissa) * PowerOfTwo(exponent_byte - 184 + 3);
  return ReadNegative(in, 7) ? -magnitude : magnitude;
}

std::string DateToText(double date_number) {
  const double whole = std::round(date_number);
  if (!(whole >= 0 && whole <= 999999)) return "00.00.00";
  int number = static_cast<int>(whole);
  char six[6];
  for (int i = 5; i >= 0; --i, number /= 10)
    six[i] = static_cast<char>('0' + number % 10);
  const char text[8] = {six[4], six[5], '.',    six[2],
                        six[3], '.',    six[0], six[1]};
  return std::string(text, sizeof text);
}

}  // namespace reference

// A fixed pseudo-random sequence (64-bit LCG).
class Sequence {
 public:
  std::uint64_t Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return state_ ^ (state_ >> 29);
  }

 private:
  std::uint64_t state_ = 19870301;
};

void Store(std::uint64_t bits, std::uint8_t* out, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// Counts the stored patterns whose values differ in any bit, showing the
// first few.
class Comparison {
 public:
  void Check(std::uint64_t stored) {
    ++checked_;
    std::uint8_t bytes[8];
    Store(stored, bytes, 8);
    const auto single_now = std::bit_cast<std::uint32_t>(DecodeSingle(bytes));
    const auto single_before =
        std::bit_cast<std::uint32_t>(reference::DecodeSingle(bytes));
    if (single_now != single_before)
      Report("single", stored & 0xFFFFFFFFu, single_now, single_before);
    const auto double_now = std::bit_cast<std::uint64_t>(DecodeDouble(bytes));
    const auto double_before =
        std::bit_cast<std::uint64_t>(reference::DecodeDouble(bytes));
    if (double_now != double_before)
      Report("double", stored, double_now, double_before);
  }
  long Checked() const { return checked_; }
  long Differences() const { return differences_; }

 private:
  void Report(const char* what, std::uint64_t stored, std::uint64_t now,
              std::uint64_t before) {
    if (++differences_ > 10) return;
    ADD_FAILURE() << what << " stored as " << std::hex << stored << " reads "
                  << now << ", formerly " << before;
  }
  long checked_ = 0;
  long differences_ = 0;
};

TEST(NumberDecodingTest, EveryExponentAndRandomMantissasReadAsBefore) {
  Comparison comparison;
  Sequence sequence;
  // Both exponent bytes (the single's byte 4 and the double's byte 8) take
  // every value, with random mantissas and both signs, and with the
  // mantissas where the double's rounding to 53 bits ties or carries.
  for (std::uint64_t exponent = 0; exponent < 256; ++exponent) {
    const std::uint64_t both = exponent << 56 | exponent << 24;
    for (int i = 0; i < 2000; ++i) {
      const std::uint64_t mantissa =
          sequence.Next() & 0x00FFFFFFFFFFFFFFULL & ~(0xFFULL << 24);
      comparison.Check(both | mantissa);
    }
    for (std::uint64_t low : {0x0ULL, 0x3ULL, 0x4ULL, 0x5ULL, 0x7ULL, 0xCULL,
                              0xFULL, 0x00FFFFFFFFFFFFFFULL})
      for (std::uint64_t sign : {0x0ULL, 0x0080000000800000ULL}) {
        comparison.Check(((low | sign) & ~(0xFFULL << 24)) | both);
        comparison.Check(exponent << 56 | 0x007FFFFF7FFFFFFFULL | sign);
      }
  }
  for (int i = 0; i < 500000; ++i) comparison.Check(sequence.Next());
  EXPECT_EQ(comparison.Differences(), 0)
      << comparison.Checked() << " patterns checked";
}

TEST(NumberDecodingTest, EncodedValuesReadAsBefore) {
  // What the programs store: pence, balances, dates and rates encoded and
  // read back.
  Comparison comparison;
  Sequence sequence;
  for (int i = 0; i < 200000; ++i) {
    const double pence =
        static_cast<double>(
            static_cast<std::int64_t>(sequence.Next() % 2000000001ULL) -
            1000000000) /
        100.0;
    std::uint8_t bytes[8];
    EncodeDouble(pence, bytes);
    std::uint64_t stored = 0;
    for (int b = 7; b >= 0; --b) stored = stored << 8 | bytes[b];
    comparison.Check(stored);
    EncodeSingle(pence, bytes);
    stored = 0;
    for (int b = 3; b >= 0; --b) stored = stored << 8 | bytes[b];
    comparison.Check(stored);
  }
  EXPECT_EQ(comparison.Differences(), 0)
      << comparison.Checked() << " patterns checked";
}

TEST(NumberDecodingTest, DateTextsAsBefore) {
  long differences = 0;
  const auto check = [&differences](double date) {
    const std::string now = DateToText(date);
    const std::string before = reference::DateToText(date);
    if (now != before && ++differences <= 10)
      ADD_FAILURE() << "DateToText(" << date << ") is " << now << ", formerly "
                    << before;
  };
  // Every date number there is, and halfway either side of each.
  for (int number = 0; number <= 999999; ++number) {
    check(number);
    check(number + 0.5);
    check(number - 0.5);
    check(std::nextafter(number + 0.5, 0.0));
  }
  // Beyond the six digits, below zero, and what is no number.
  for (double odd :
       {-1.0, -0.5, -0.49999999999999994, -0.0, 999999.5, 999999.49999999994,
        1000000.0, 1e300, -1e300, std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::denorm_min()})
    check(odd);
  // Every stored single's date.
  Sequence sequence;
  for (int i = 0; i < 200000; ++i) {
    std::uint8_t bytes[4];
    Store(sequence.Next(), bytes, 4);
    check(static_cast<double>(DecodeSingle(bytes)));
  }
  EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace books::testing
