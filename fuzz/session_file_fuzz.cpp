// The session file is the one text a user writes by hand for the suite:
// every byte of it must be answered by a setting or an error naming the line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "startup/session_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  // A folder that does not exist: relative paths are resolved against it
  // without touching the disk.
  books::FileSystem disk;
  books::ParseSessionFile(disk, content, "/nonexistent-fuzz/company.session");
  return 0;
}
