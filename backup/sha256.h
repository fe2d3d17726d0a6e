// The SHA-256 digest a backup's manifest keeps of every file, from OpenSSL's
// libcrypto.
#pragma once

#include <string>
#include <string_view>

namespace books {

// 64 lower-case hex digits. Empty when libcrypto cannot be had
// (ArchivesAvailable says why).
std::string Sha256Hex(std::string_view bytes);

}  // namespace books
