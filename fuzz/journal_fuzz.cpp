// The journal is read at the start of every program that opens the ledger
// or the stock file, after a kill or a power cut may have cut it anywhere.
// Its reader must refuse every journal that is not whole with a reason, and
// a journal it accepts must be exactly what the writer would write for it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "storage/journal.h"

namespace {

// CRC-32 (the common reflected polynomial), so that inputs can carry a
// right checksum and reach the reader's parsing behind it.
std::uint32_t Crc32(const std::vector<std::uint8_t>& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const std::uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

void PutCrc(std::vector<std::uint8_t>& bytes) {
  const std::uint32_t crc = Crc32(bytes);
  bytes.insert(bytes.end(), {'E', 'N', 'D', '.'});
  for (int i = 0; i < 4; ++i)
    bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 1) return 0;
  std::vector<std::uint8_t> bytes(data + 1, data + size);
  // Half the inputs are taken as the part before the end mark and given a
  // right checksum; the others are read as they are.
  if (data[0] & 1) PutCrc(bytes);
  const books::Outcome<books::Journal> decoded = books::DecodeJournal(
      std::span<const std::uint8_t>(bytes.data(), bytes.size()));
  if (decoded.ok()) {
    if (books::EncodeJournal(decoded.value()) != bytes) std::abort();
  } else if (decoded.reason().empty()) {
    std::abort();
  }
  return 0;
}
