// Byte encodings of the numbers stored in record files, all little-endian:
// 2-byte two's complement integers and the 4-byte and 8-byte Microsoft
// Binary Format (MBF) floating values.
//
// MBF single: byte 4 is the exponent E (0 means the value 0 whatever the
// other bytes hold), byte 3's top bit is the sign, the mantissa is 24 bits
// with its top bit implied. MBF double: the same with byte 8 the exponent
// and a 56-bit mantissa.
#pragma once

#include <cstdint>

namespace books {

void EncodeInt16(std::int16_t value, std::uint8_t* out);
std::int16_t DecodeInt16(const std::uint8_t* in);

// Encodes into 4 bytes. A value with more significant bits than the 24 a
// single holds is rounded to the nearest single, ties to even (the IEEE
// rounding); magnitudes too small for the format are stored as 0, too large
// ones as the largest single of the same sign; NaN is stored as 0.
void EncodeSingle(double value, std::uint8_t* out);
float DecodeSingle(const std::uint8_t* in);

// Encodes into 8 bytes. Every finite double fits the 56-bit mantissa
// exactly; the exponent range is the single's, so magnitudes beyond it are
// stored as 0 (too small) or the largest double of the format (too large).
void EncodeDouble(double value, std::uint8_t* out);
// A stored 56-bit mantissa has 3 bits more than a double holds: it is
// rounded to the nearest double, ties to even.
double DecodeDouble(const std::uint8_t* in);

}  // namespace books
