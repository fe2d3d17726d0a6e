// Files as tests see them: bytes and fixed-length records read and written
// with the standard library, apart from the system's own file door, so that
// what the door wrote is checked by a second, separate reader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace books::testing {

// The whole file (empty when it cannot be read).
std::string ReadBytes(const std::string& path);
// Replaces the file with `bytes`.
void WriteBytes(const std::string& path, const std::string& bytes);

// Every whole `length`-byte record of a file, in order.
std::vector<std::vector<std::uint8_t>> Records(const std::string& path,
                                               int length);
// Record n (from 1) of a file of `length`-byte records, as stored; empty
// when the file holds no whole record n.
std::vector<std::uint8_t> StoredRecord(const std::string& path, int length,
                                       long n);
// Replaces the file with `records`, one after the other.
void WriteRecords(const std::string& path,
                  const std::vector<std::vector<std::uint8_t>>& records);

}  // namespace books::testing
