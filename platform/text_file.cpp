#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/file_probe.h"
#include "platform/file_table.h"

namespace books {

bool FileExists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<std::string> ReadTextFile(const std::string& path) {
  // Only a regular file is read: a FIFO would hold the program up and a
  // device could run on for ever.
  FileHead head = ReadFileHead(path, std::numeric_limits<long>::max());
  if (!head.ok) return std::nullopt;
  return std::move(head.bytes);
}

namespace {

FileFault CannotWrite(const std::string& path, int error) {
  return FileFault{"cannot write " + path + ": " + std::strerror(error)};
}

// Creates the temporary file, never through a link planted at its name. A
// regular file there is what an interrupted write left and is replaced;
// anything else is refused.
int CreateTemporary(const std::string& path, const std::string& temporary) {
  constexpr int kFlags =
      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
  int fd = ::open(temporary.c_str(), kFlags, 0644);
  if (fd >= 0 || errno != EEXIST) return fd;
  struct stat info;
  if (::lstat(temporary.c_str(), &info) != 0) return -1;
  if (!S_ISREG(info.st_mode))
    throw FileFault{"cannot write " + path + ": " + temporary +
                    " is in the way and is not a file; remove it"};
  if (::unlink(temporary.c_str()) != 0) return -1;
  return ::open(temporary.c_str(), kFlags, 0644);
}

// The rename is durable only once the folder holding it is.
void SyncFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void WriteTextFile(const std::string& path, const std::string& content) {
  const std::string temporary = path + ".new";
  const int fd = CreateTemporary(path, temporary);
  if (fd < 0) throw CannotWrite(path, errno);
  std::size_t done = 0;
  while (done < content.size()) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : ENOSPC;
      ::close(fd);
      ::unlink(temporary.c_str());
      throw CannotWrite(path, error);
    }
    done += static_cast<std::size_t>(n);
  }
  int error = ::fsync(fd) == 0 ? 0 : errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    throw CannotWrite(path, error);
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = errno;
    ::unlink(temporary.c_str());
    throw CannotWrite(path, error);
  }
  SyncFolderOf(path);
}

void DeleteFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    throw FileFault{"cannot delete " + path + ": " + std::strerror(errno)};
  }
}

}  // namespace books

namespace books {

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first;
  struct stat second;
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace books
