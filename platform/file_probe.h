// What a name in the file system stands for, and a read of a file's first
// bytes that never creates a file, never waits on a FIFO and never reads a
// device: the soundness checks look at files through it without opening
// anything for writing.
#pragma once

#include <optional>
#include <string>

namespace books {

enum class FileKind { kMissing, kRegular, kDirectory, kFifo, kDevice, kOther };

struct FileProbe {
  FileKind kind = FileKind::kMissing;
  long size = 0;  // bytes, for a regular file
};

// Follows symbolic links, as opening the name would.
FileProbe ProbeFile(const std::string& path);

// "a directory", "a FIFO", "a device", ... for a name that is not a
// regular file; "missing" for one that is not there.
std::string FileKindText(FileKind kind);

// Why `path` cannot be read as a file: "it is missing", "it is a FIFO,
// not a file", ...; empty for a regular file.
std::string FileProblem(const std::string& path);

struct FileHead {
  bool ok = false;
  FileProbe probe;
  std::string bytes;    // at most the bytes asked for
  std::string problem;  // when not ok: "it is missing", "it is a FIFO", ...
};

// Reads up to `max_bytes` from the start of a regular file. The file is
// opened for reading only, without waiting, and examined through the open
// descriptor before anything is read, so a name that turns into a FIFO or
// a device between the look and the open is refused too.
FileHead ReadFileHead(const std::string& path, long max_bytes);

// A file of input the user names on the command line (the key file):
// a regular file, or a FIFO or pipe whose writer the user runs, read to
// its end but never beyond `max_bytes`. Directories and devices are
// refused. Nothing when it cannot be read.
std::optional<std::string> ReadInputFile(const std::string& path,
                                         long max_bytes);

}  // namespace books
