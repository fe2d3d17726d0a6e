/*
 * Turns the text of the unit file into a fixed array of names and back. ReadUnitTable checks and
 * loads the file and leaves the splitting to ParseUnitTable; WriteUnitTable goes the other way
 * through UnitTableText, whose line order is the array order.
 */
#include "stock/unit_table.h"

#include "storage/file_system.h"

namespace books {

namespace {

// Name returns a reference, so the answer for a bad code must be an object that outlives the call.
const std::string kNoName;

bool ValidCode(int code) { return code >= 1 && code <= kUnitCount; }

}  // namespace

const std::string& UnitTable::Name(int code) const {
  return ValidCode(code) ? names[static_cast<std::size_t>(code - 1)] : kNoName;
}

void UnitTable::SetName(int code, const std::string& name) {
  if (ValidCode(code)) names[static_cast<std::size_t>(code - 1)] = name;
}

bool UnitNameIsUnused(const std::string& name) {
  return name.compare(0, 6, "UNUSED") == 0;
}

std::string UnitTablePath(const SessionContext& session) {
  return session.units_path + kUnitTableFileName;
}

Outcome<UnitTable> ParseUnitTable(const std::string& content) {
  UnitTable table;
  std::size_t start = 0;
  int lines = 0;
  while (lines < kUnitCount && start < content.size()) {
    std::size_t end = content.find('\n', start);
    const bool ended = end != std::string::npos;
    if (!ended) end = content.size();
    std::string line = content.substr(start, end - start);
    // The CR goes only when an LF followed it; in an unterminated last line it stays as part of
    // the name.
    if (ended && !line.empty() && line.back() == '\r') line.pop_back();
    // An empty line is a name too and takes its place; skipping it would move the later names to
    // lower codes.
    table.names[static_cast<std::size_t>(lines)] = line;
    ++lines;
    start = ended ? end + 1 : end;
  }
  if (lines < kUnitCount)
    return RefusedWith("it holds only " + std::to_string(lines) + " of the " +
                       std::to_string(kUnitCount) + " unit names");
  return table;
}

Outcome<UnitTable> ReadUnitTable(FileSystem& disk, const std::string& path) {
  if (std::string problem = FileProblem(disk, path); !problem.empty())
    return RefusedWith(std::move(problem));
  std::optional<std::string> content = disk.ReadWhole(path);
  if (!content) return RefusedWith("it cannot be read");
  return ParseUnitTable(*content);
}

std::string UnitTableText(const UnitTable& table) {
  std::string text;
  for (const std::string& name : table.names) text += name + "\r\n";
  return text;
}

void WriteUnitTable(FileSystem& disk, const std::string& path,
                    const UnitTable& table) {
  disk.ReplaceWhole(path, UnitTableText(table));
}

}  // namespace books
