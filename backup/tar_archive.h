// A backup's archive: a gzip-compressed tar (.tar.gz) of named files, the
// tar written and read in memory through libarchive, compressed in gzip
// members side by side (backup/gzip_members.h). The tar is in GNU's
// format: a long name takes an entry of its own, and no name is converted
// to another character set (which loads the system's conversion tables)
// or given the extended headers that GNU tar warns of. Any tar reads it.
// Only regular files go in, and only regular files are accepted back out.
#pragma once

#include <string>
#include <vector>

#include "base/outcome.h"

namespace books {

struct ArchiveEntry {
  std::string name;  // relative, "/" between folders
  std::string bytes;
};

// Whether archives can be written and read here: this build was made with
// libarchive and libcrypto, and both load (backup/archive_library.h). The
// refusal says what is missing.
Outcome<void> ArchivesAvailable();
// Why a build made without them cannot, for a refusal.
extern const char kArchivesMissing[];

// The archive of `entries`, in their order, each stored as an ordinary
// file (mode 0644) of the time `when` (seconds since 1970).
Outcome<std::string> PackArchive(const std::vector<ArchiveEntry>& entries,
                                 long when);

// Every entry of an archive, in its order. Refused when the bytes are not
// an archive, are cut short or damaged, or hold anything but regular files
// and folders (folders are left out of the list).
Outcome<std::vector<ArchiveEntry>> UnpackArchive(const std::string& bytes);

}  // namespace books
