// Sequential text files (the unit table, the account category file, the
// year-end work file): read whole, written whole, deleted, tested.
#pragma once

#include <optional>
#include <string>

namespace books {

bool FileExists(const std::string& path);

// The whole content of a file, or nothing when it cannot be read.
std::optional<std::string> ReadTextFile(const std::string& path);

// Replaces the file with `content`. The text goes to a temporary file in the
// same folder which is then renamed over the old one, so that a failure
// leaves either the old file or the new one, never half of either.
// Throws FileFault when it cannot be written.
void WriteTextFile(const std::string& path, const std::string& content);

// Deletes the file; a file that is not there counts as deleted. Throws
// FileFault when it exists and cannot be removed.
void DeleteFile(const std::string& path);

}  // namespace books

namespace books {

// Whether the two paths name one and the same existing file (through
// links too).
bool SameFile(const std::string& a, const std::string& b);

}  // namespace books
