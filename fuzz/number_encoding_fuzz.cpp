// The record numbers are Microsoft Binary Format floating values: any eight
// bytes on disk must decode to a value, and a decoded value must encode to
// bytes that decode to the same value again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "library/number_encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::uint8_t bytes[8] = {};
  std::memcpy(bytes, data, size < 8 ? size : 8);

  const double value = books::DecodeDouble(bytes);
  std::uint8_t again[8];
  books::EncodeDouble(value, again);
  const double round = books::DecodeDouble(again);
  if (!(round == value || (std::isnan(round) && std::isnan(value))))
    std::abort();

  const float single = books::DecodeSingle(bytes);
  std::uint8_t single_again[4];
  books::EncodeSingle(single, single_again);
  const float single_round = books::DecodeSingle(single_again);
  if (!(single_round == single ||
        (std::isnan(single_round) && std::isnan(single))))
    std::abort();

  books::DecodeInt16(bytes);
  return 0;
}
