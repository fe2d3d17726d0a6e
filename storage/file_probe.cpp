/*
 * Each call builds a FileSystem of its own and forwards to it; FileProblem alone names the object,
 * because the function it calls takes a plain reference.
 */
#include "storage/file_probe.h"

namespace books {

FileProbe ProbeFile(const std::string& path) {
  return FileSystem().Probe(path);
}

std::string FileProblem(const std::string& path) {
  FileSystem disk;
  return FileProblem(disk, path);
}

Outcome<FileHead> ReadFileHead(const std::string& path, long max_bytes) {
  return FileSystem().ReadHead(path, max_bytes);
}

std::optional<std::string> ReadInputFile(const std::string& path,
                                         long max_bytes) {
  return FileSystem().ReadInput(path, max_bytes);
}

}  // namespace books
