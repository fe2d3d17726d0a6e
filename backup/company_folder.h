// A company as a backup sees it: the folder of its session file, with every
// data folder the session names inside it, and every regular file in that
// tree read between whole updates, while the files that updates write are
// held against writers.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "backup/tar_archive.h"
#include "base/outcome.h"
#include "library/session_context.h"
#include "storage/file_system.h"

namespace books {

// The session file's folder, absolute, without a "/" at its end.
std::string CompanyFolderOf(FileSystem& disk, const std::string& session_path);

// Whether `path` is `folder` or lies inside it, looked at both by name and
// through the disk (so that a link to the folder counts as the folder).
bool InsideFolder(FileSystem& disk, const std::string& path,
                  const std::string& folder);

// Refused, naming the setting, when one of the session's data paths lies
// outside `folder`: a backup of one folder would miss those files, and a
// restored company would still use them.
Outcome<void> DataPathsInside(FileSystem& disk, const SessionContext& session,
                              const std::string& folder);

struct CompanyFiles {
  std::vector<ArchiveEntry> files;    // names relative to the folder
  std::vector<std::string> left_out;  // links and special files, in words
  std::string busy;  // set when a writer kept the files: nothing was read
};

// Every regular file under `folder`, read while the ledger, STOCK and UNITS
// are held against writers in the one lock order (each a shared lock on the
// file's write byte, which every update takes alone), so that what is read
// is a state between whole updates. Lock notes (*.LCK, and *.LCK.* while
// one is rewritten) and the temporary files of a write in hand (*.new) are
// left out: none is part of the books. Raises FileFault when a file
// cannot be read.
CompanyFiles ReadCompanyFiles(FileSystem& disk, const SessionContext& session,
                              const std::string& folder,
                              std::chrono::milliseconds patience);

}  // namespace books
