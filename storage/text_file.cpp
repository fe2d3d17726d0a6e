/*
 * Passes each whole-file request to a temporary FileSystem that lives for one call.
 */
#include "storage/text_file.h"

#include "storage/file_system.h"

namespace books {

bool FileExists(const std::string& path) {
  try {
    return FileSystem().IsRegularFile(path);
  } catch (const FileFault&) {
    // A FileFault while looking counts as no file, so it never reaches the caller.
    return false;
  }
}

std::optional<std::string> ReadTextFile(const std::string& path) {
  return FileSystem().ReadWhole(path);
}

void WriteTextFile(const std::string& path, const std::string& content) {
  FileSystem().ReplaceWhole(path, content);
}

void DeleteFile(const std::string& path) { FileSystem().Remove(path); }

}  // namespace books
