// Looks at files from outside a session, through a fresh door of their own
// (nothing counted, nothing faulted): for the test kit. Programs ask their
// platform's door (see storage/file_system.h).
#pragma once

#include <optional>
#include <string>

#include "storage/file_system.h"

namespace books {

FileProbe ProbeFile(const std::string& path);
std::string FileProblem(const std::string& path);
Outcome<FileHead> ReadFileHead(const std::string& path, long max_bytes);
std::optional<std::string> ReadInputFile(const std::string& path,
                                         long max_bytes);

}  // namespace books
