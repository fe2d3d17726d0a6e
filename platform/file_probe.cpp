#include "platform/file_probe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace books {

namespace {

FileKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::kRegular;
  if (S_ISDIR(mode)) return FileKind::kDirectory;
  if (S_ISFIFO(mode)) return FileKind::kFifo;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::kDevice;
  return FileKind::kOther;
}

FileHead Refused(FileProbe probe, std::string problem) {
  FileHead head;
  head.probe = probe;
  head.problem = std::move(problem);
  return head;
}

std::string NotRegular(FileKind kind) {
  return kind == FileKind::kMissing
             ? "it is missing"
             : "it is " + FileKindText(kind) + ", not a file";
}

}  // namespace

FileProbe ProbeFile(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return FileProbe{};
  return FileProbe{KindOf(info.st_mode), static_cast<long>(info.st_size)};
}

std::string FileKindText(FileKind kind) {
  switch (kind) {
    case FileKind::kMissing:
      return "missing";
    case FileKind::kRegular:
      return "a file";
    case FileKind::kDirectory:
      return "a directory";
    case FileKind::kFifo:
      return "a FIFO";
    case FileKind::kDevice:
      return "a device";
    case FileKind::kOther:
      break;
  }
  return "not a regular file";
}

std::string FileProblem(const std::string& path) {
  const FileKind kind = ProbeFile(path).kind;
  return kind == FileKind::kRegular ? "" : NotRegular(kind);
}

FileHead ReadFileHead(const std::string& path, long max_bytes) {
  const FileProbe probe = ProbeFile(path);
  if (probe.kind != FileKind::kRegular)
    return Refused(probe, NotRegular(probe.kind));
  const int fd =
      ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return Refused(probe,
                   std::string("it cannot be read: ") + std::strerror(errno));
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    return Refused(
        probe, std::string("it cannot be examined: ") + std::strerror(error));
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return Refused(probe, NotRegular(KindOf(info.st_mode)));
  }
  FileHead head;
  head.probe = FileProbe{FileKind::kRegular, static_cast<long>(info.st_size)};
  const long wanted = std::min<long>(max_bytes, head.probe.size);
  head.bytes.resize(static_cast<std::size_t>(std::max<long>(wanted, 0)));
  std::size_t done = 0;
  while (done < head.bytes.size()) {
    const ssize_t n =
        ::pread(fd, head.bytes.data() + done, head.bytes.size() - done,
                static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return Refused(head.probe,
                     std::string("it cannot be read: ") + std::strerror(error));
    }
    if (n == 0) break;  // shorter than it was a moment ago
    done += static_cast<std::size_t>(n);
  }
  head.bytes.resize(done);
  ::close(fd);
  head.ok = true;
  return head;
}

std::optional<std::string> ReadInputFile(const std::string& path,
                                         long max_bytes) {
  const FileKind kind = ProbeFile(path).kind;
  if (kind != FileKind::kRegular && kind != FileKind::kFifo)
    return std::nullopt;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info;
  if (::fstat(fd, &info) != 0 ||
      !(S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode))) {
    ::close(fd);
    return std::nullopt;
  }
  std::string content;
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || static_cast<long>(content.size()) + n > max_bytes) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    content.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return content;
}

}  // namespace books
