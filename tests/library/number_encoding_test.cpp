#include "library/number_encoding.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace books {
namespace {

using Bytes4 = std::array<std::uint8_t, 4>;
using Bytes8 = std::array<std::uint8_t, 8>;

Bytes4 Single(double value) {
  Bytes4 bytes{};
  EncodeSingle(value, bytes.data());
  return bytes;
}

Bytes8 Double(double value) {
  Bytes8 bytes{};
  EncodeDouble(value, bytes.data());
  return bytes;
}

TEST(Int16Encoding, KnownBytesBothWays) {
  struct Case {
    std::int16_t value;
    std::uint8_t low, high;
  };
  const Case cases[] = {{1, 0x01, 0x00},     {-1, 0xFF, 0xFF},
                        {0, 0x00, 0x00},     {256, 0x00, 0x01},
                        {32767, 0xFF, 0x7F}, {-32768, 0x00, 0x80},
                        {-256, 0x00, 0xFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    std::uint8_t bytes[2] = {0xAA, 0xAA};
    EncodeInt16(c.value, bytes);
    EXPECT_EQ(bytes[0], c.low);
    EXPECT_EQ(bytes[1], c.high);
    EXPECT_EQ(DecodeInt16(bytes), c.value);
  }
}

struct SingleCase {
  double value;
  Bytes4 bytes;
};

TEST(SingleEncoding, KnownBytesBothWays) {
  const SingleCase cases[] = {
      {1.0, {0x00, 0x00, 0x00, 0x81}},
      {0.5, {0x00, 0x00, 0x00, 0x80}},
      {-1.0, {0x00, 0x00, 0x80, 0x81}},
      {100.0, {0x00, 0x00, 0x48, 0x87}},
      {-100.0, {0x00, 0x00, 0xC8, 0x87}},
      {0.0, {0x00, 0x00, 0x00, 0x00}},
      {3.0, {0x00, 0x00, 0x40, 0x82}},
      // A date number YYMMDD is a whole number well inside 24 bits.
      {870315.0, {0xB0, 0x7A, 0x54, 0x94}},
      // The smallest magnitude the format holds: 2^-128.
      {std::ldexp(1.0, -128), {0x00, 0x00, 0x00, 0x01}},
  };
  for (const SingleCase& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Single(c.value), c.bytes);
    EXPECT_EQ(DecodeSingle(c.bytes.data()), static_cast<float>(c.value));
  }
}

TEST(SingleEncoding, ExponentByteZeroReadsZeroWhateverElse) {
  const Bytes4 cases[] = {{0xFF, 0xFF, 0xFF, 0x00},
                          {0x12, 0x34, 0x80, 0x00},
                          {0x00, 0x00, 0x48, 0x00}};
  for (const Bytes4& bytes : cases) {
    EXPECT_EQ(DecodeSingle(bytes.data()), 0.0f);
  }
}

TEST(SingleEncoding, NegativeZeroAndNanStoreAsZero) {
  const Bytes4 zero{};
  EXPECT_EQ(Single(-0.0), zero);
  EXPECT_EQ(Single(std::numeric_limits<double>::quiet_NaN()), zero);
}

TEST(SingleEncoding, OutOfRangeMagnitudes) {
  // Below 2^-128 the format has nothing: stored as 0.
  EXPECT_EQ(Single(std::ldexp(1.0, -130)), Bytes4{});
  EXPECT_EQ(Single(-1e-300), Bytes4{});
  // From 2^127 up: the largest single of the same sign.
  const Bytes4 largest{0xFF, 0xFF, 0x7F, 0xFF};
  const Bytes4 largest_negative{0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(Single(std::ldexp(1.0, 127)), largest);
  EXPECT_EQ(Single(1e300), largest);
  EXPECT_EQ(Single(std::numeric_limits<double>::infinity()), largest);
  EXPECT_EQ(Single(-std::numeric_limits<double>::infinity()), largest_negative);
  // Just below 2^127 rounds up into it and is then out of range too.
  EXPECT_EQ(Single(std::nextafter(std::ldexp(1.0, 127), 0.0)), largest);
  EXPECT_EQ(DecodeSingle(largest.data()),
            static_cast<float>(std::ldexp((1 << 24) - 1, 103)));
}

TEST(SingleEncoding, RoundsToNearestTiesToEven) {
  struct Case {
    double value;
    Bytes4 bytes;
  };
  const double one = 1.0;
  const double ulp = std::ldexp(1.0, -23);  // of a single at 1.0
  const Case cases[] = {
      // Exactly half way between 1 and 1 + ulp: to even (1).
      {one + ulp / 2, {0x00, 0x00, 0x00, 0x81}},
      // Half way between 1 + ulp and 1 + 2 ulp: to even (1 + 2 ulp).
      {one + 3 * ulp / 2, {0x02, 0x00, 0x00, 0x81}},
      // Just above half way: up.
      {one + ulp / 2 + std::ldexp(1.0, -40), {0x01, 0x00, 0x00, 0x81}},
      // Just below the next power of two: carries into the exponent.
      {2.0 - ulp / 4, {0x00, 0x00, 0x00, 0x82}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Single(c.value), c.bytes);
  }
}

// Every amount of pennies from 0.01 to 10000.00, and its negative, is
// stored as the single nearest the amount itself: worked out here in whole
// numbers, as n * 2^(24 - k) / 100 rounded to the nearest integer for the
// exponent k that gives a 24-bit mantissa. (No penny amount lies half way
// between two singles, nor so near it that the double in between decides.)
TEST(SingleEncoding, EveryPennyAmountIsStoredAsTheNearestSingle) {
  for (std::uint64_t n = 1; n <= 1000000; ++n) {
    int k = 0;  // 2^(k-1) <= n / 100 < 2^k
    while ((std::uint64_t{100} << 40) <= (n << (40 - k))) ++k;
    while ((std::uint64_t{100} << 40) > (n << (41 - k))) --k;
    const std::uint64_t scaled = n << (24 - k);  // n * 2^(24-k), over 100
    std::uint64_t mantissa = scaled / 100;
    const std::uint64_t rest = scaled % 100;
    if (rest > 50 || (rest == 50 && (mantissa & 1) != 0)) ++mantissa;
    int exponent = k;
    if (mantissa == (std::uint64_t{1} << 24)) {
      mantissa >>= 1;
      ++exponent;
    }
    const Bytes4 expected{static_cast<std::uint8_t>(mantissa),
                          static_cast<std::uint8_t>(mantissa >> 8),
                          static_cast<std::uint8_t>((mantissa >> 16) & 0x7F),
                          static_cast<std::uint8_t>(exponent + 128)};
    Bytes4 negative = expected;
    negative[2] |= 0x80;
    const double amount = static_cast<double>(n) / 100;
    ASSERT_EQ(Single(amount), expected) << n;
    ASSERT_EQ(Single(-amount), negative) << n;
  }
}

TEST(SingleEncoding, RandomDoublesEncodeToNearestSingle) {
  std::mt19937_64 random(12345);
  std::uniform_real_distribution<double> exponent(-120, 120);
  std::uniform_real_distribution<double> fraction(1, 2);
  for (int i = 0; i < 20000; ++i) {
    double value =
        std::ldexp(fraction(random), static_cast<int>(exponent(random)));
    if (i % 2 == 1) value = -value;
    SCOPED_TRACE(value);
    const Bytes4 bytes = Single(value);
    // The IEEE conversion rounds to nearest, ties to even, too.
    ASSERT_EQ(DecodeSingle(bytes.data()), static_cast<float>(value));
  }
}

TEST(SingleEncoding, SmallestExponentsDecodeIntoFloatRange) {
  // 2^-128 and 2^-127 are below the float's normal range but still decode.
  EXPECT_EQ(DecodeSingle(Single(std::ldexp(1.0, -128)).data()),
            std::ldexp(1.0f, -128));
  EXPECT_EQ(DecodeSingle(Single(std::ldexp(1.0, -127)).data()),
            std::ldexp(1.0f, -127));
}

TEST(DoubleEncoding, KnownBytesBothWays) {
  struct Case {
    double value;
    Bytes8 bytes;
  };
  const Case cases[] = {
      {100.0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x48, 0x87}},
      {1.0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x81}},
      {-1.0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x81}},
      {0.5, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80}},
      {0.0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
      // 1 + 2^-52, the double after 1: the lowest double bit sits 3 bits
      // above the bottom of the 56-bit mantissa.
      {1.0 + std::ldexp(1.0, -52),
       {0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x81}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Double(c.value), c.bytes);
    EXPECT_EQ(DecodeDouble(c.bytes.data()), c.value);
  }
}

TEST(DoubleEncoding, RandomDoublesRoundTripExactly) {
  std::mt19937_64 random(777);
  for (int i = 0; i < 20000; ++i) {
    // Random bit patterns, kept to finite values inside the format's range.
    std::uint64_t bits = random();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    const double magnitude = std::fabs(value);
    if (magnitude != 0 && (magnitude < std::ldexp(1.0, -128) ||
                           magnitude >= std::ldexp(1.0, 127))) {
      int unused_exponent = 0;
      value = std::ldexp(std::frexp(value, &unused_exponent), (i % 200) - 100);
    }
    SCOPED_TRACE(value);
    const Bytes8 bytes = Double(value);
    ASSERT_EQ(DecodeDouble(bytes.data()), value);
  }
}

TEST(DoubleEncoding, MantissaLowBitsRoundToNearestTiesToEven) {
  struct Case {
    std::uint8_t low_byte;  // byte 1; the top double bit is 1.0's
    double expected;
  };
  const double ulp = std::ldexp(1.0, -52);  // of a double at 1.0
  const Case cases[] = {
      {0x01, 1.0},            // 1/8 ulp: down
      {0x03, 1.0},            // 3/8 ulp: down
      {0x04, 1.0},            // half, even below: down
      {0x05, 1.0 + ulp},      // above half: up
      {0x07, 1.0 + ulp},      // 7/8 ulp: up
      {0x0C, 1.0 + 2 * ulp},  // half, odd below: up to even
      {0x0B, 1.0 + ulp},      // 1 ulp + 3/8: down
      {0x08, 1.0 + ulp},      // exact
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.low_byte));
    const Bytes8 bytes{c.low_byte, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x81};
    EXPECT_EQ(DecodeDouble(bytes.data()), c.expected);
  }
}

TEST(DoubleEncoding, AllOnesMantissaCarriesToNextPower) {
  // 56 one bits: the three below the double's reach round up, carrying
  // into the next power of two.
  const Bytes8 bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x81};
  EXPECT_EQ(DecodeDouble(bytes.data()), 2.0);
  const Bytes8 negative{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x81};
  EXPECT_EQ(DecodeDouble(negative.data()), -2.0);
}

TEST(DoubleEncoding, ExponentByteZeroReadsZeroWhateverElse) {
  const Bytes8 bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
  EXPECT_EQ(DecodeDouble(bytes.data()), 0.0);
}

TEST(DoubleEncoding, OutOfRangeMagnitudes) {
  EXPECT_EQ(Double(std::ldexp(1.0, -129)), Bytes8{});
  EXPECT_EQ(Double(std::numeric_limits<double>::denorm_min()), Bytes8{});
  EXPECT_EQ(Double(std::numeric_limits<double>::quiet_NaN()), Bytes8{});
  const Bytes8 largest{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF};
  const Bytes8 largest_negative{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(Double(std::ldexp(1.0, 127)), largest);
  EXPECT_EQ(Double(std::numeric_limits<double>::max()), largest);
  EXPECT_EQ(Double(-std::numeric_limits<double>::infinity()), largest_negative);
  // The largest stored value decodes to the double nearest it, 2^127.
  EXPECT_EQ(DecodeDouble(largest.data()), std::ldexp(1.0, 127));
  // The smallest one is still exact.
  EXPECT_EQ(DecodeDouble(Double(std::ldexp(1.0, -128)).data()),
            std::ldexp(1.0, -128));
}

}  // namespace
}  // namespace books
