// The unit table: the 30 unit names that a stock item's unit code (1 to 30)
// points to, kept in the text file UNITS. The file holds exactly 30 lines,
// line i the name of unit i as the operator typed it, each ended by CR LF.
//
// A name may hold commas, double quotes or leading blanks, so a line is
// always read whole (everything up to its line end) and a name is written
// exactly as it is: no name can move the entries after it to other unit
// numbers.
#pragma once

#include <array>
#include <string>

#include "base/outcome.h"
#include "library/session_context.h"
#include "storage/file_system.h"

namespace books {

inline constexpr char kUnitTableFileName[] = "UNITS";
inline constexpr int kUnitCount = 30;

struct UnitTable {
  // names[0] is unit 1.
  std::array<std::string, kUnitCount> names;

  // The name of unit `code` (1 to 30); the empty text for any other code.
  const std::string& Name(int code) const;
  void SetName(int code, const std::string& name);
};

// Whether a unit name marks a unit number that is not in use.
bool UnitNameIsUnused(const std::string& name);

// units_path followed by "UNITS".
std::string UnitTablePath(const SessionContext& session);

// Reads the 30 names from the file content. Fewer than 30 lines is refused;
// lines after the 30th are ignored. A line may end in CR LF or a bare LF.
Outcome<UnitTable> ParseUnitTable(const std::string& content);

// Reads the unit table from `path`; a missing or short file is refused.
Outcome<UnitTable> ReadUnitTable(FileSystem& disk, const std::string& path);

// The file content for `table`: 30 lines, each ended by CR LF.
std::string UnitTableText(const UnitTable& table);

// Replaces the file at `path` with the table (all or nothing).
void WriteUnitTable(FileSystem& disk, const std::string& path,
                    const UnitTable& table);

}  // namespace books
