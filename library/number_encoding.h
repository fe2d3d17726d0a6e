// Byte encodings of the numbers stored in record files, all little-endian:
// 2-byte two's complement integers and the 4-byte and 8-byte Microsoft
// Binary Format (MBF) floating values.
//
// MBF single: byte 4 is the exponent E (0 means the value 0 whatever the
// other bytes hold), byte 3's top bit is the sign, the mantissa is 24 bits
// with its top bit implied. MBF double: the same with byte 8 the exponent
// and a 56-bit mantissa.
#pragma once

#include <bit>
#include <cstdint>

namespace books {

void EncodeInt16(std::int16_t value, std::uint8_t* out);
inline std::int16_t DecodeInt16(const std::uint8_t* in);

// Encodes into 4 bytes. A value with more significant bits than the 24 a
// single holds is rounded to the nearest single, ties to even (the IEEE
// rounding); magnitudes too small for the format are stored as 0, too large
// ones as the largest single of the same sign; NaN is stored as 0.
void EncodeSingle(double value, std::uint8_t* out);
inline float DecodeSingle(const std::uint8_t* in);

// Encodes into 8 bytes. Every finite double fits the 56-bit mantissa
// exactly; the exponent range is the single's, so magnitudes beyond it are
// stored as 0 (too small) or the largest double of the format (too large).
void EncodeDouble(double value, std::uint8_t* out);
// A stored 56-bit mantissa has 3 bits more than a double holds: it is
// rounded to the nearest double, ties to even.
inline double DecodeDouble(const std::uint8_t* in);

// The decoding is inline below: every record read decodes several numbers,
// and the start check decodes those of every posting in the file.

namespace number_encoding_detail {

// The bytes at `in` as one little-endian number, written out byte by byte
// so that the compiler makes it one load.
inline std::uint32_t LittleEndian4(const std::uint8_t* in) {
  return std::uint32_t{in[0]} | std::uint32_t{in[1]} << 8 |
         std::uint32_t{in[2]} << 16 | std::uint32_t{in[3]} << 24;
}

inline std::uint64_t LittleEndian8(const std::uint8_t* in) {
  return std::uint64_t{LittleEndian4(in)} | std::uint64_t{LittleEndian4(in + 4)}
                                                << 32;
}

// A stored single whose exponent byte is 1 or 2: a float subnormal.
float DecodeSubnormalSingle(std::uint32_t stored);

}  // namespace number_encoding_detail

inline std::int16_t DecodeInt16(const std::uint8_t* in) {
  return static_cast<std::int16_t>(
      static_cast<std::uint16_t>(in[0] | (in[1] << 8)));
}

inline float DecodeSingle(const std::uint8_t* in) {
  const std::uint32_t stored = number_encoding_detail::LittleEndian4(in);
  const std::uint32_t exponent_byte = stored >> 24;
  if (exponent_byte == 0) return 0.0f;
  // m * 2^(E - 152) with m's top bit at 2^(E - 129): a normal float from
  // E = 3 on, its bits laid out at once.
  if (exponent_byte < 3)
    return number_encoding_detail::DecodeSubnormalSingle(stored);
  const std::uint32_t sign = (stored & 0x800000u) << 8;
  return std::bit_cast<float>(sign | (exponent_byte - 2) << 23 |
                              (stored & 0x7FFFFFu));
}

inline double DecodeDouble(const std::uint8_t* in) {
  const std::uint64_t stored = number_encoding_detail::LittleEndian8(in);
  const auto exponent_byte = static_cast<std::uint64_t>(stored >> 56);
  if (exponent_byte == 0) return 0.0;
  const std::uint64_t sign = (stored << 8) & (std::uint64_t{1} << 63);
  // The 56-bit mantissa with its top bit forced to 1, down to 53 bits:
  // round to nearest, ties to even.
  std::uint64_t mantissa =
      (stored & ((std::uint64_t{1} << 55) - 1)) | (std::uint64_t{1} << 55);
  const std::uint64_t rest = mantissa & 0x7;
  mantissa >>= 3;
  if (rest > 4 || (rest == 4 && (mantissa & 1) != 0)) ++mantissa;
  // mantissa * 2^(E - 181), its top bit at 2^(E - 129): always a normal
  // double, laid out from its bits. A rounding that carried to 2^53 adds
  // one to the exponent field, which is the same value exactly.
  const std::uint64_t biased = exponent_byte - 129 + 1023;
  return std::bit_cast<double>(
      sign | ((biased << 52) + mantissa - (std::uint64_t{1} << 52)));
}

}  // namespace books
