#include "platform/file_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

#include "platform/file_table.h"

namespace books {
namespace {

#ifdef F_OFD_SETLK
constexpr int kSetLock = F_OFD_SETLK;
#else
// Without open-file-description locks the process-wide kind is used; it is
// given up when any descriptor of the file is closed.
constexpr int kSetLock = F_SETLK;
#endif

struct flock Request(LockRange range, short type) {
  struct flock request;
  std::memset(&request, 0, sizeof request);
  request.l_type = type;
  request.l_whence = SEEK_SET;
  request.l_start = range.start;
  request.l_len = range.length;
  request.l_pid = 0;  // must be 0 for open-file-description locks
  return request;
}

bool TryLock(int fd, LockRange range, LockKind kind) {
  struct flock request =
      Request(range, kind == LockKind::kAlone ? F_WRLCK : F_RDLCK);
  for (;;) {
    if (::fcntl(fd, kSetLock, &request) == 0) return true;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EACCES) return false;
    throw FileFault{std::string("cannot lock a file: ") + std::strerror(errno)};
  }
}

std::string Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local;
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%d.%m.%y %H:%M:%S", &local);
  return text;
}

}  // namespace

bool LockWithin(int fd, LockRange range, LockKind kind,
                std::chrono::milliseconds patience) {
  const auto give_up = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (TryLock(fd, range, kind)) return true;
    if (std::chrono::steady_clock::now() >= give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void Unlock(int fd, LockRange range) {
  struct flock request = Request(range, F_UNLCK);
  while (::fcntl(fd, kSetLock, &request) != 0 && errno == EINTR) {
  }
}

std::string LockNotePath(const std::string& file_path) {
  return file_path + ".LCK";
}

void WriteLockNote(const std::string& file_path, const std::string& program) {
  const std::string note = LockNotePath(file_path);
  const std::string line = program + " since " + Now() + ", process " +
                           std::to_string(::getpid()) + "\n";
  // Each holder writes its own temporary and renames it, so that two
  // programs taking the lock together never mix their lines. The note is
  // not synced: after a power cut the lock is gone anyway.
  const std::string temporary = note + "." + std::to_string(::getpid());
  int fd = ::open(temporary.c_str(),
                  O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const bool written = ::write(fd, line.data(), line.size()) ==
                       static_cast<ssize_t>(line.size());
  ::close(fd);
  if (!written || std::rename(temporary.c_str(), note.c_str()) != 0)
    ::unlink(temporary.c_str());
}

void RemoveLockNote(const std::string& file_path) {
  ::unlink(LockNotePath(file_path).c_str());
}

std::string ReadLockNote(const std::string& file_path) {
  const std::string note = LockNotePath(file_path);
  int fd = ::open(note.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return "";
  char text[200];
  const ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return "";
  std::string line(text, static_cast<std::size_t>(n));
  const std::size_t end = line.find('\n');
  if (end != std::string::npos) line.resize(end);
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return line;
}

}  // namespace books
