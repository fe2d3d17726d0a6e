/*
 * Hashes a byte string one byte at a time and returns the 64-bit result as text.
 */
#include "tests/kit/fingerprint.h"

#include <cstdint>
#include <cstdio>

namespace books::testing {

std::string Fingerprint(const std::string& bytes) {
  std::uint64_t hash = 14695981039346656037ULL;
  // Unsigned, so a byte above 127 is not sign-extended into the upper bits of the hash.
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ULL;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx",
                static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace books::testing
