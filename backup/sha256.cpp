/*
 * Digests the whole byte string in one libcrypto call and spells the result in hex; a library that
 * cannot be loaded and a digest that fails both come back as an empty string.
 */
#include "backup/sha256.h"

#include "backup/archive_library.h"

namespace books {

std::string Sha256Hex(std::string_view bytes) {
#ifdef ACCT_WITH_ARCHIVES
  const Outcome<const ArchiveLibrary*> library = ArchiveLibraries();
  if (!library.ok()) return "";
  const ArchiveLibrary& l = *library.value();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (l.EVP_Digest(bytes.data(), bytes.size(), digest, &length, l.EVP_sha256(),
                   nullptr) != 1)
    return "";
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High nibble first, so the byte 0x3a becomes "3a".
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 0x0f];
  }
  return hex;
#else
  (void)bytes;
  return "";
#endif
}

}  // namespace books
