// The parts explosion file PARTS: what goes into one unit of each assembly,
// one fixed-length record per component line, beside STOCK. An assembly and
// its components are stock items, named by their category code and
// sequence number as the movement file names them; a component may be an
// assembly itself, so a structure has as many levels as its lines make.
//
//   record 1          control: how many lines the file holds
//   records 2 on      one component line each (docs/parts-explosion.md)
//
// A company made before the file has none: the first structure saved makes
// it. Everything that reads or writes it (the parts programs, `acct check`,
// the fuzz target) goes through the encoders and decoders here, so the
// layout is written down once.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

#include "base/outcome.h"
#include "storage/file_system.h"

namespace books {

inline constexpr char kPartsFileName[] = "PARTS";
inline constexpr int kPartsRecordLength = 64;
inline constexpr int kPartsStepWidth = 30;
// Opened under this number beside STOCK (file 1) and the movement file (2).
inline constexpr int kPartsFile = 3;
// What one line may ask for of a component, per assembly.
inline constexpr double kLargestPartsQuantity = 99999;

// A stock item as the parts file names it.
struct PartsItem {
  std::string category;  // one or two capitals
  int sequence = 0;      // 2 and up: sequence 1 is a category's title

  friend auto operator<=>(const PartsItem&, const PartsItem&) = default;
  std::string Code() const { return category + std::to_string(sequence); }
};

struct PartsLine {
  PartsItem assembly;
  PartsItem component;
  double quantity = 0;  // of the component in one assembly, above 0
  std::string step;     // the work step of the line, up to 30 characters

  friend bool operator==(const PartsLine&, const PartsLine&) = default;
};

std::vector<std::uint8_t> EncodePartsLine(const PartsLine& line);
// Refuses a record that is not a line: codes that are not one or two
// capitals, sequence numbers below 2, a quantity that is not above 0 and
// below the largest, an assembly that is its own component.
Outcome<PartsLine> DecodePartsLine(const std::vector<std::uint8_t>& record);

std::vector<std::uint8_t> EncodePartsControl(long count);
// The count of lines, refused when it is not whole or when the
// `record_count` records of the file cannot hold it.
Outcome<long> DecodePartsControl(const std::vector<std::uint8_t>& record,
                                 long record_count);

// The lines in file order, or the reason the file cannot be used
// ("The file PARTS cannot be used: record 7 is no line (...)"). A missing
// file holds no lines.
Outcome<std::vector<PartsLine>> ReadPartsFile(FileSystem& disk,
                                              const std::string& path);

// The same, read from the bytes of the file.
Outcome<std::vector<PartsLine>> DecodePartsFile(const std::string& bytes,
                                                const std::string& path);

// The lines of the file once the structure of `assembly` is replaced by
// `lines` (all of them lines of that assembly): its old lines give way to
// the new ones in the place of its first, or the new ones go at the end.
std::vector<PartsLine> WithStructure(const std::vector<PartsLine>& file,
                                     const PartsItem& assembly,
                                     const std::vector<PartsLine>& lines);

// The records that turn the file of `before` into one of `after`: only the
// lines that differ, blank records where the file has shrunk (records are
// never taken away), and the control record when the count changes. Record
// numbers from 1.
struct PartsRecordWrite {
  long record = 0;
  std::vector<std::uint8_t> bytes;
};
std::vector<PartsRecordWrite> PartsFileChanges(
    const std::vector<PartsLine>& before, long records_before,
    const std::vector<PartsLine>& after);

}  // namespace books
