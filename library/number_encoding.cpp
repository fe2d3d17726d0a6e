#include "library/number_encoding.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace books {

namespace {

// The exponent byte of a value f * 2^k with 0.5 <= f < 1 is k + 128, in both
// MBF formats; byte value 0 is reserved for zero.
constexpr int kExponentBias = 128;
constexpr int kMaxExponentByte = 255;

// A finite non-zero magnitude split into an integer mantissa of `bits` bits
// (top bit set) and the exponent byte, with the mantissa rounded to nearest,
// ties to even.
struct MbfParts {
  std::uint64_t mantissa = 0;
  int exponent_byte = 0;
};

MbfParts SplitMagnitude(double magnitude, int bits) {
  // magnitude = full * 2^(k - 53), full a 53-bit integer with its top bit
  // set. A normal double carries both in its bits; a subnormal one is
  // normalised by frexp.
  const auto stored = std::bit_cast<std::uint64_t>(magnitude);
  const int biased = static_cast<int>(stored >> 52) & 0x7FF;
  int k = biased - 1022;
  std::uint64_t full =
      (stored & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  if (biased == 0) {
    const double fraction = std::frexp(magnitude, &k);  // 0.5 <= fraction < 1
    full = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  }
  if (bits < 53) {
    const int drop = 53 - bits;
    const std::uint64_t half = std::uint64_t{1} << (drop - 1);
    const std::uint64_t rest = full & ((std::uint64_t{1} << drop) - 1);
    full >>= drop;
    if (rest > half || (rest == half && (full & 1) != 0)) {
      ++full;
      if (full == (std::uint64_t{1} << bits)) {  // carried into a new bit
        full >>= 1;
        ++k;
      }
    }
  } else {
    full <<= bits - 53;
  }
  return MbfParts{full, k + kExponentBias};
}

// Writes `bytes` little-endian bytes: the mantissa (its top bit replaced by
// the sign) followed by the exponent byte.
void WriteMbf(bool negative, std::uint64_t mantissa, int exponent_byte,
              int mantissa_bytes, std::uint8_t* out) {
  for (int i = 0; i < mantissa_bytes; ++i) {
    out[i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
  }
  out[mantissa_bytes - 1] = static_cast<std::uint8_t>(
      (out[mantissa_bytes - 1] & 0x7F) | (negative ? 0x80 : 0x00));
  out[mantissa_bytes] = static_cast<std::uint8_t>(exponent_byte);
}

void WriteZero(int total_bytes, std::uint8_t* out) {
  for (int i = 0; i < total_bytes; ++i) out[i] = 0;
}

// Encodes into mantissa_bytes + 1 bytes with a mantissa of
// 8 * mantissa_bytes bits.
void EncodeMbf(double value, int mantissa_bytes, std::uint8_t* out) {
  const int bits = 8 * mantissa_bytes;
  if (std::isnan(value) || value == 0) {
    WriteZero(mantissa_bytes + 1, out);
    return;
  }
  const bool negative = std::signbit(value);
  const std::uint64_t largest = (std::uint64_t{1} << bits) - 1;
  if (std::isinf(value)) {
    WriteMbf(negative, largest, kMaxExponentByte, mantissa_bytes, out);
    return;
  }
  const MbfParts parts = SplitMagnitude(std::fabs(value), bits);
  if (parts.exponent_byte < 1) {
    WriteZero(mantissa_bytes + 1, out);
  } else if (parts.exponent_byte > kMaxExponentByte) {
    WriteMbf(negative, largest, kMaxExponentByte, mantissa_bytes, out);
  } else {
    WriteMbf(negative, parts.mantissa, parts.exponent_byte, mantissa_bytes,
             out);
  }
}

}  // namespace

void EncodeInt16(std::int16_t value, std::uint8_t* out) {
  const auto bits = static_cast<std::uint16_t>(value);
  out[0] = static_cast<std::uint8_t>(bits & 0xFF);
  out[1] = static_cast<std::uint8_t>(bits >> 8);
}

void EncodeSingle(double value, std::uint8_t* out) { EncodeMbf(value, 3, out); }

namespace {

// 2^e for a normal double's exponent: built from its bits, as ldexp is a
// library call. Multiplying by it is exact, as scaling by ldexp is.
double PowerOfTwo(int e) {
  return std::bit_cast<double>(static_cast<std::uint64_t>(e + 1023) << 52);
}

}  // namespace

namespace number_encoding_detail {

float DecodeSubnormalSingle(std::uint32_t stored) {
  // Exact in a double, rounded by the conversion into the float's
  // subnormal range.
  const int exponent_byte = static_cast<int>(stored >> 24);
  const double magnitude =
      static_cast<double>((stored & 0x7FFFFFu) | 0x800000u) *
      PowerOfTwo(exponent_byte - 152);
  const float result = static_cast<float>(magnitude);
  return (stored & 0x800000u) != 0 ? -result : result;
}

}  // namespace number_encoding_detail

void EncodeDouble(double value, std::uint8_t* out) { EncodeMbf(value, 7, out); }

}  // namespace books
