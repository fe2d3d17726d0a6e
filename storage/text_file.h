// Whole-file helpers for code that runs outside a session and keeps no
// door of its own (the test kit's setting up and looking at files). Each
// call goes through a fresh FileSystem, so nothing here is counted or
// faulted: programs use their platform's door instead.
#pragma once

#include <optional>
#include <string>

namespace books {

bool FileExists(const std::string& path);

// The whole content of a file, or nothing when it cannot be read.
std::optional<std::string> ReadTextFile(const std::string& path);

// Replaces the file with `content` (see FileSystem::ReplaceWhole). Throws
// FileFault when it cannot be written.
void WriteTextFile(const std::string& path, const std::string& content);

// Deletes the file; a file that is not there counts as deleted. Throws
// FileFault when it exists and cannot be removed.
void DeleteFile(const std::string& path);

}  // namespace books
