// Whether the parts explosion file is sound, judged without opening
// anything for writing: its records, the items its lines name against
// STOCK, and structures that contain themselves.
#pragma once

#include <vector>

#include "library/finding.h"
#include "library/session_context.h"
#include "storage/file_system.h"

namespace books {

// Every finding on PARTS; none for a company that has no such file yet.
// A file that cannot be read, or a record that is no line, is damage; a
// line naming an item that is not in use, and an assembly that contains
// itself, are mismatches (the programs refuse such a structure, and its
// lines can still be amended).
std::vector<Finding> CheckPartsFile(FileSystem& disk,
                                    const SessionContext& session);

}  // namespace books
