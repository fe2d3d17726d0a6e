/*
 * Reads and writes whole files in binary and cuts them into fixed-length records, keeping nothing
 * between calls. Both record readers load the file through ReadBytes and slice it by byte offset,
 * while WriteRecords joins its records and hands them to WriteBytes. Record lengths must be above
 * zero, or the loop in Records would not advance.
 */
#include "tests/kit/file_bytes.h"

#include <fstream>
#include <iterator>

namespace books::testing {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<std::vector<std::uint8_t>> Records(const std::string& path,
                                               int length) {
  const std::string bytes = ReadBytes(path);
  const auto size = static_cast<std::size_t>(length);
  std::vector<std::vector<std::uint8_t>> records;
  // An incomplete tail is left out: 25 bytes in records of 10 give those at 0 and 10, since 20 +
  // 10 passes the end.
  for (std::size_t at = 0; at + size <= bytes.size(); at += size)
    records.emplace_back(bytes.begin() + static_cast<long>(at),
                         bytes.begin() + static_cast<long>(at + size));
  return records;
}

std::vector<std::uint8_t> StoredRecord(const std::string& path, int length,
                                       long n) {
  const std::string bytes = ReadBytes(path);
  // Records count from 1, so record 3 of 32-byte records starts at byte 64.
  const auto from = static_cast<std::size_t>((n - 1) * length);
  const auto size = static_cast<std::size_t>(length);
  if (from + size > bytes.size()) return {};
  return {bytes.begin() + static_cast<long>(from),
          bytes.begin() + static_cast<long>(from + size)};
}

void WriteRecords(const std::string& path,
                  const std::vector<std::vector<std::uint8_t>>& records) {
  std::string bytes;
  for (const std::vector<std::uint8_t>& record : records)
    bytes.append(record.begin(), record.end());
  WriteBytes(path, bytes);
}

}  // namespace books::testing
