// A short fixed fingerprint of a file's bytes, for tests that hold the
// bytes a run must write without holding the bytes themselves.
#pragma once

#include <string>

namespace books::testing {

// FNV-1a, 64 bits, as 16 hex digits: the same on every machine, and any
// changed byte changes it.
std::string Fingerprint(const std::string& bytes);

}  // namespace books::testing
