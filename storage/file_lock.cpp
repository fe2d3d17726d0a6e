#include "storage/file_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "storage/file_table.h"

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

bool TryLock(FileStorage& storage, int fd, LockRange range, LockKind kind) {
  struct flock request =
      Request(range, kind == LockKind::kAlone ? F_WRLCK : F_RDLCK);
  for (;;) {
    if (storage.LockControl(fd, kSetLock, request) == 0) return true;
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

bool LockWithin(FileStorage& storage, int fd, LockRange range, LockKind kind,
                std::chrono::milliseconds patience) {
  const auto give_up = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (TryLock(storage, fd, range, kind)) return true;
    if (std::chrono::steady_clock::now() >= give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool LockWithin(int fd, LockRange range, LockKind kind,
                std::chrono::milliseconds patience) {
  return LockWithin(RealFiles(), fd, range, kind, patience);
}

void Unlock(FileStorage& storage, int fd, LockRange range) {
  struct flock request = Request(range, F_UNLCK);
  while (storage.LockControl(fd, kSetLock, request) != 0 && errno == EINTR) {
  }
}

void Unlock(int fd, LockRange range) { Unlock(RealFiles(), fd, range); }

std::string RecordNoteFile(const std::string& file_path, long record_number) {
  return file_path + "." + std::to_string(record_number);
}

std::string LockNotePath(const std::string& file_path) {
  return file_path + ".LCK";
}

namespace {

constexpr std::size_t kMostNoteBytes = 64 * 1024;

// The note's lines as they stand, control characters made harmless.
std::vector<std::string> NoteLines(FileStorage& storage,
                                   const std::string& file_path) {
  std::vector<std::string> lines;
  const std::string note = LockNotePath(file_path);
  // Without waiting: a FIFO planted at the name must not hold the program.
  int fd = storage.Open(
      note, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0);
  if (fd < 0) return lines;
  struct stat info;
  if (storage.Status(fd, info) != 0 || !S_ISREG(info.st_mode)) {
    storage.Close(fd);
    return lines;
  }
  std::string text(kMostNoteBytes, '\0');
  const ssize_t n = storage.ReadAt(fd, text.data(), text.size(), 0);
  storage.Close(fd);
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    for (char& c : line)
      if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    if (!line.empty()) lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

// The process a line names, or 0 when it names none.
pid_t ProcessOf(const std::string& line) {
  static const std::string kProcess = ", process ";
  const std::size_t at = line.rfind(kProcess);
  if (at == std::string::npos) return 0;
  const std::string digits = line.substr(at + kProcess.size());
  if (digits.empty() || digits.size() > 9 ||
      digits.find_first_not_of("0123456789") != std::string::npos)
    return 0;
  return static_cast<pid_t>(std::stol(digits));
}

// Whether a line still names a holder: one of a process that is gone from
// this machine does not.
bool Live(const std::string& line) {
  const pid_t process = ProcessOf(line);
  return process <= 0 || ::kill(process, 0) == 0 || errno != ESRCH;
}

// Replaces the note by `lines` (removes it when there are none). Each
// writer writes its own temporary and renames it, so that a reader never
// sees half a note. The note is not synced: after a power cut the locks
// are gone anyway.
void WriteNote(FileStorage& storage, const std::string& file_path,
               const std::vector<std::string>& lines) {
  const std::string note = LockNotePath(file_path);
  if (lines.empty()) {
    storage.Unlink(note);
    return;
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  // The temporary is made anew: a link planted at its name is taken away,
  // never written through.
  const std::string temporary = note + "." + std::to_string(::getpid());
  storage.Unlink(temporary);
  int fd = storage.Open(
      temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const bool written = storage.WriteAt(fd, text.data(), text.size(), 0) ==
                       static_cast<ssize_t>(text.size());
  storage.Close(fd);
  if (!written || storage.Rename(temporary, note, true) != 0)
    storage.Unlink(temporary);
}

// Changes the note while holding its byte alone, so that two programs
// changing it at once do not lose each other's lines. A file open for
// reading only cannot take the byte; nor may a stuck holder keep the note
// from being written: either way the note is changed without it.
template <typename Change>
void ChangeNote(FileStorage& storage, int fd, const std::string& file_path,
                Change change) {
  bool held = false;
  try {
    held = LockWithin(storage, fd, kNoteRange, LockKind::kAlone,
                      std::chrono::milliseconds(500));
  } catch (const FileFault&) {
  }
  std::vector<std::string> lines;
  for (const std::string& line : NoteLines(storage, file_path))
    if (Live(line) && ProcessOf(line) != ::getpid()) lines.push_back(line);
  change(lines);
  WriteNote(storage, file_path, lines);
  if (held) Unlock(storage, fd, kNoteRange);
}

}  // namespace

void AddToLockNote(FileStorage& storage, int fd, const std::string& file_path,
                   const std::string& program) {
  ChangeNote(storage, fd, file_path, [&](std::vector<std::string>& lines) {
    lines.push_back(program + " since " + Now() + ", process " +
                    std::to_string(::getpid()));
  });
}

void AddToLockNote(int fd, const std::string& file_path,
                   const std::string& program) {
  AddToLockNote(RealFiles(), fd, file_path, program);
}

void RemoveFromLockNote(FileStorage& storage, int fd,
                        const std::string& file_path) {
  ChangeNote(storage, fd, file_path, [](std::vector<std::string>&) {});
}

void RemoveFromLockNote(int fd, const std::string& file_path) {
  RemoveFromLockNote(RealFiles(), fd, file_path);
}

void RemoveLockNote(FileStorage& storage, const std::string& file_path) {
  storage.Unlink(LockNotePath(file_path));
}

void RemoveLockNote(const std::string& file_path) {
  RemoveLockNote(RealFiles(), file_path);
}

void HoldWhileWritten(FileStorage& storage, int fd) {
  struct flock request = Request(LockRange{0, 0}, F_WRLCK);
  storage.LockControl(fd, kSetLock, request);
}

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() &&
         text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The process whose lock-note temporary `name` is (NOTE.LCK.<process>),
// or 0 when it is not one.
pid_t NoteTemporaryProcess(const std::string& name) {
  const std::size_t at = name.rfind(".LCK.");
  if (at == std::string::npos) return 0;
  const std::string digits = name.substr(at + 5);
  if (digits.empty() || digits.size() > 9 ||
      digits.find_first_not_of("0123456789") != std::string::npos)
    return 0;
  return static_cast<pid_t>(std::stol(digits));
}

bool ProcessGone(pid_t process) {
  return ::kill(process, 0) != 0 && errno == ESRCH;
}

// A writer makes, writes, syncs and renames its new contents within
// moments, but holds them only while the file is open: between the create
// and the lock, and between the close and the rename, a live writer's file
// is unheld too. Only a file left this long since its last write is taken
// for a killed program's.
constexpr std::time_t kLeftoverAge = 60;

// Whether a regular file at `path` is held by no writer and has not been
// written for a while.
bool Unheld(FileStorage& storage, const std::string& path) {
  const int fd = storage.Open(
      path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  if (fd < 0) return false;
  struct stat info;
  bool unheld = false;
  if (storage.Status(fd, info) == 0 && S_ISREG(info.st_mode) &&
      std::time(nullptr) - info.st_mtime >= kLeftoverAge) {
    struct flock request = Request(LockRange{0, 0}, F_RDLCK);
    unheld = storage.LockControl(fd, kSetLock, request) == 0;
  }
  storage.Close(fd);
  return unheld;
}

}  // namespace

void RemoveLeftovers(FileStorage& storage, const std::string& file_path) {
  const std::size_t slash = file_path.rfind('/');
  const std::string folder =
      slash == std::string::npos ? "." : file_path.substr(0, slash ? slash : 1);
  const std::string prefix = slash == std::string::npos ? "" : folder + "/";
  std::vector<std::string> names;
  if (storage.ListFolder(folder, names) != 0) return;
  for (const std::string& name : names) {
    const std::string path = prefix + name;
    const pid_t process = NoteTemporaryProcess(name);
    if (process > 0) {
      if (process != ::getpid() && ProcessGone(process)) storage.Unlink(path);
      continue;
    }
    if (EndsWith(name, ".new") && !EndsWith(name, ".JNL.new") &&
        Unheld(storage, path))
      storage.Unlink(path);
  }
}

std::string ReadLockNote(const std::string& file_path) {
  return ReadLockNote(RealFiles(), file_path);
}

std::string ReadLockNote(FileStorage& storage, const std::string& file_path) {
  std::string holders;
  for (const std::string& line : NoteLines(storage, file_path)) {
    if (!Live(line)) continue;
    if (!holders.empty()) holders += " and ";
    holders += line;
  }
  return holders;
}

}  // namespace books
