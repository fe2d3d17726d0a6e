/*
 * Converts between parts lines and fixed-length records and works out which records an update has
 * to write. Record 1 holds the number of lines, and line n is record n + 1. Reading goes from
 * ReadPartsFile through DecodePartsFile to the control record and then to each counted line, and
 * the first bad one refuses the whole file. For an update, WithStructure makes the new list and
 * PartsFileChanges compares it with the old one; writing the result to disk is left to the caller.
 */
#include "stock/parts_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "library/record_view.h"

namespace books {

namespace {

// The control record.
constexpr int kCount = 0;  // 8-byte MBF double; bytes 8 to 63 blank

// A component line.
constexpr int kAssemblyCategory = 0;  // 2 characters
constexpr int kAssemblySequence = 2;
constexpr int kComponentCategory = 4;  // 2 characters
constexpr int kComponentSequence = 6;
constexpr int kQuantity = 8;
constexpr int kStep = 16;  // kPartsStepWidth characters
// Bytes 46 to 63 are blank.

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A whole number as text, however large: a damaged control record may hold
// a count far beyond any integer type.
std::string WholeText(double x) {
  // The largest double has 309 digits before the point, so 400 characters hold it whole.
  char text[400];
  std::snprintf(text, sizeof text, "%.0f", x);
  return text;
}

Outcome<PartsItem> DecodeItem(RecordView& view, int category, int sequence,
                              const std::string& which) {
  const std::string code = view.Text(category, 2);
  if (!IsCapital(code[0]) || !(code[1] == ' ' || IsCapital(code[1])))
    return RefusedWith("its " + which +
                       "'s category code is not one or two capitals");
  PartsItem item{Trimmed(code), view.Int16(sequence)};
  if (item.sequence < 2)
    return RefusedWith("its " + which + "'s sequence number is below 2");
  return item;
}

// Spaces, not zeros. A blanked record cannot pass for a line, as its category does not begin with
// a capital.
std::vector<std::uint8_t> BlankRecord() {
  return std::vector<std::uint8_t>(kPartsRecordLength, ' ');
}

}  // namespace

// Checks nothing: the sequence numbers must fit 16 bits and the quantity must lie in the range
// DecodePartsLine accepts, or the record will not read back as the same line.
std::vector<std::uint8_t> EncodePartsLine(const PartsLine& line) {
  std::vector<std::uint8_t> record = BlankRecord();
  RecordView view(record);
  view.PutText(kAssemblyCategory, 2, line.assembly.category);
  view.PutInt16(kAssemblySequence,
                static_cast<std::int16_t>(line.assembly.sequence));
  view.PutText(kComponentCategory, 2, line.component.category);
  view.PutInt16(kComponentSequence,
                static_cast<std::int16_t>(line.component.sequence));
  view.PutDouble(kQuantity, line.quantity);
  view.PutText(kStep, kPartsStepWidth, line.step);
  return record;
}

Outcome<PartsLine> DecodePartsLine(const std::vector<std::uint8_t>& record) {
  if (record.size() != static_cast<std::size_t>(kPartsRecordLength))
    return RefusedWith("it is not " + std::to_string(kPartsRecordLength) +
                       " bytes long");
  std::vector<std::uint8_t> bytes = record;
  RecordView view(bytes);
  PartsLine line;
  Outcome<PartsItem> assembly =
      DecodeItem(view, kAssemblyCategory, kAssemblySequence, "assembly");
  if (!assembly.ok()) return RefusedWith(assembly.reason());
  Outcome<PartsItem> component =
      DecodeItem(view, kComponentCategory, kComponentSequence, "component");
  if (!component.ok()) return RefusedWith(component.reason());
  line.assembly = assembly.value();
  line.component = component.value();
  // Only the shortest loop shows in a single record; longer ones need the structures as a whole.
  if (line.assembly == line.component)
    return RefusedWith("its assembly is its own component");
  line.quantity = view.Double(kQuantity);
  // The isfinite test is needed beside the two limits, because a NaN compares false with both and
  // would pass.
  if (!std::isfinite(line.quantity) || line.quantity <= 0 ||
      line.quantity >= kLargestPartsQuantity)
    return RefusedWith("its quantity is not above 0 and below 99999");
  line.step = Trimmed(view.Text(kStep, kPartsStepWidth));
  return line;
}

std::vector<std::uint8_t> EncodePartsControl(long count) {
  std::vector<std::uint8_t> record = BlankRecord();
  RecordView(record).PutDouble(kCount, static_cast<double>(count));
  return record;
}

Outcome<long> DecodePartsControl(const std::vector<std::uint8_t>& record,
                                 long record_count) {
  if (record.size() != static_cast<std::size_t>(kPartsRecordLength))
    return RefusedWith("its control record is not " +
                       std::to_string(kPartsRecordLength) + " bytes long");
  std::vector<std::uint8_t> bytes = record;
  const double count = RecordView(bytes).Double(kCount);
  if (!std::isfinite(count) || count < 0 || count != std::floor(count))
    return RefusedWith(
        "its control record does not hold a whole number of lines");
  // One record is the control record itself: 5 records leave room for 4 lines. A smaller count is
  // accepted, as a file whose structures shrank keeps blanked records at its end.
  const long room = record_count > 0 ? record_count - 1 : 0;
  // Compared as a double, so the cast below only meets values that fit a long.
  if (count > static_cast<double>(room))
    return RefusedWith("its control record counts " + WholeText(count) +
                       " lines, but the file holds " + std::to_string(room));
  return static_cast<long>(count);
}

Outcome<std::vector<PartsLine>> DecodePartsFile(const std::string& bytes,
                                                const std::string& path) {
  auto refused = [&](const std::string& why) {
    return RefusedWith("The file " + std::string(kPartsFileName) +
                       " cannot be used: " + why + ".\n" + path);
  };
  // Whole records only: an incomplete one at the end is not looked at, and a file shorter than one
  // record counts as empty.
  const long records = static_cast<long>(bytes.size()) / kPartsRecordLength;
  if (records == 0) return std::vector<PartsLine>{};
  auto record_at = [&](long n) {
    const auto begin =
        bytes.begin() + static_cast<long>((n - 1) * kPartsRecordLength);
    return std::vector<std::uint8_t>(begin, begin + kPartsRecordLength);
  };
  const Outcome<long> count = DecodePartsControl(record_at(1), records);
  if (!count.ok()) return refused(count.reason());
  std::vector<PartsLine> lines;
  lines.reserve(static_cast<std::size_t>(count.value()));
  for (long n = 2; n <= count.value() + 1; ++n) {
    Outcome<PartsLine> line = DecodePartsLine(record_at(n));
    if (!line.ok())
      return refused("record " + std::to_string(n) + " is no line (" +
                     line.reason() + ")");
    lines.push_back(std::move(line.value()));
  }
  return lines;
}

Outcome<std::vector<PartsLine>> ReadPartsFile(FileSystem& disk,
                                              const std::string& path) {
  // No file means no structures yet, which is not a refusal.
  if (!disk.Exists(path)) return std::vector<PartsLine>{};
  if (const std::string problem = FileProblem(disk, path); !problem.empty())
    return RefusedWith("The file " + std::string(kPartsFileName) +
                       " cannot be used: " + problem + ".\n" + path);
  const std::optional<std::string> content = disk.ReadWhole(path);
  if (!content)
    return RefusedWith("The file " + std::string(kPartsFileName) +
                       " cannot be read.\n" + path);
  return DecodePartsFile(*content, path);
}

std::vector<PartsLine> WithStructure(const std::vector<PartsLine>& file,
                                     const PartsItem& assembly,
                                     const std::vector<PartsLine>& lines) {
  std::vector<PartsLine> after;
  after.reserve(file.size() + lines.size());
  bool placed = false;
  for (const PartsLine& line : file) {
    if (line.assembly != assembly) {
      after.push_back(line);
    } else if (!placed) {
      // The new lines take the place of the first old one and the other old ones are dropped, so
      // the assembly's lines end up together. With no lines given the structure disappears; an
      // assembly new to the file goes to the end.
      after.insert(after.end(), lines.begin(), lines.end());
      placed = true;
    }
  }
  if (!placed) after.insert(after.end(), lines.begin(), lines.end());
  return after;
}

// Compares by position, so `before` has to be the list as the file holds it now, or a differing
// record would be left unwritten. Taking out a line early in the list moves the later ones up and
// can rewrite them all.
std::vector<PartsRecordWrite> PartsFileChanges(
    const std::vector<PartsLine>& before, long records_before,
    const std::vector<PartsLine>& after) {
  std::vector<PartsRecordWrite> writes;
  if (records_before == 0 || before.size() != after.size())
    writes.push_back({1, EncodePartsControl(static_cast<long>(after.size()))});
  for (std::size_t i = 0; i < after.size(); ++i)
    if (i >= before.size() || !(before[i] == after[i]))
      writes.push_back({static_cast<long>(i) + 2, EncodePartsLine(after[i])});
  // Records beyond the new end are blanked, not cut off. Going from 5 lines to 3 writes the count
  // 3 and blanks records 5 and 6.
  for (std::size_t i = after.size(); i < before.size(); ++i)
    writes.push_back({static_cast<long>(i) + 2, BlankRecord()});
  return writes;
}

}  // namespace books
