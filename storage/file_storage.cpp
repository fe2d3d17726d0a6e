/*
 * Carries out the storage table twice: once straight on the system calls, and once as a wrapper
 * that asks a fault function before passing a call on. The wrapper remembers, from a successful
 * Open until Close, what each descriptor was opened as, because descriptor calls carry only a
 * number while the fault is asked by name. A refused call never reaches the inner storage; it
 * returns -1 with errno set, just as a real failure would. Status, control, lock, listing and
 * close calls are passed on unasked.
 */
#include "storage/file_storage.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace books {
namespace {

// Has no fields of its own; a failed system call's errno is left for the caller, who reads it
// after a -1.
class RealStorage : public FileStorage {
 public:
  int Open(const std::string& path, int flags, mode_t mode) override {
    return ::open(path.c_str(), flags, mode);
  }
  int Close(int fd) override { return ::close(fd); }
  // pread leaves the descriptor's own place alone, so reads at offsets do not disturb Read.
  ssize_t ReadAt(int fd, void* data, std::size_t size, off_t offset) override {
    return ::pread(fd, data, size, offset);
  }
  ssize_t Read(int fd, void* data, std::size_t size) override {
    return ::read(fd, data, size);
  }
  ssize_t WriteAt(int fd, const void* data, std::size_t size,
                  off_t offset) override {
    return ::pwrite(fd, data, size, offset);
  }
  ssize_t WriteVectorAt(int fd, const iovec* pieces, int count,
                        off_t offset) override {
    return ::pwritev(fd, pieces, count, offset);
  }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    return ::write(fd, data, size);
  }
  int Sync(int fd, bool data_only) override {
    return data_only ? ::fdatasync(fd) : ::fsync(fd);
  }
  int Status(int fd, struct stat& info) override { return ::fstat(fd, &info); }
  int StatusOf(const std::string& path, struct stat& info,
               bool follow) override {
    return follow ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
  }
  int Control(int fd, int command, int argument) override {
    return ::fcntl(fd, command, argument);
  }
  // The request goes by reference because some lock commands, such as F_GETLK, write their answer
  // back into it.
  int LockControl(int fd, int command, struct flock& request) override {
    return ::fcntl(fd, command, &request);
  }
  int Rename(const std::string& from, const std::string& to,
             bool replace) override {
    if (replace) return std::rename(from.c_str(), to.c_str());
    // With RENAME_NOREPLACE the kernel checks and renames in one step, failing with EEXIST when
    // `to` is there.
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                       RENAME_NOREPLACE);
  }
  int Unlink(const std::string& path) override {
    return ::unlink(path.c_str());
  }
  int MakeFolder(const std::string& path, mode_t mode) override {
    return ::mkdir(path.c_str(), mode);
  }
  int RemoveFolder(const std::string& path) override {
    return ::rmdir(path.c_str());
  }
  int MakeUniqueFolder(std::string& pattern) override {
    // mkdtemp overwrites the X's inside the caller's string, so its length stays the same.
    return ::mkdtemp(pattern.data()) == nullptr ? -1 : 0;
  }
  int ChangeMode(const std::string& path, mode_t mode) override {
    return ::chmod(path.c_str(), mode);
  }
  int ListFolder(const std::string& path,
                 std::vector<std::string>& names) override {
    DIR* folder = ::opendir(path.c_str());
    if (folder == nullptr) return -1;
    names.clear();
    errno = 0;
    while (const dirent* entry = ::readdir(folder)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    // Saved first, since closedir may change errno, and put back so that the caller finds the
    // reason for a -1.
    const int error = errno;
    ::closedir(folder);
    errno = error;
    return error == 0 ? 0 : -1;
  }
};

}  // namespace

FileStorage& RealFiles() {
  // Made on the first call and shared from then on.
  static RealStorage real;
  return real;
}

// Returns non-zero when the call must fail, having set errno; an empty fault function lets
// everything through, and errno is then left alone.
int FaultyStorage::Refuses(StorageCall::Kind kind, const std::string& path) {
  const int error = fault_ ? fault_(StorageCall{kind, path}) : 0;
  if (error != 0) errno = error;
  return error;
}

const std::string& FaultyStorage::NameOf(int fd) const {
  // Returned by reference, so the name for a descriptor not opened here has to outlive the call.
  static const std::string kUnknown;
  const auto it = names_.find(fd);
  return it == names_.end() ? kUnknown : it->second;
}

int FaultyStorage::Open(const std::string& path, int flags, mode_t mode) {
  if (Refuses(StorageCall::Kind::kOpen, path)) return -1;
  const int fd = inner_.Open(path, flags, mode);
  // Only a descriptor that was really opened is remembered; O_DIRECTORY is what later makes Sync
  // ask as kSyncFolder instead of kSync.
  if (fd >= 0) {
    names_[fd] = path;
    if (flags & O_DIRECTORY) folders_.insert(fd);
  }
  return fd;
}

int FaultyStorage::Close(int fd) {
  // Forgotten before the real close, because the system may hand the same number out again at
  // once.
  names_.erase(fd);
  folders_.erase(fd);
  return inner_.Close(fd);
}

ssize_t FaultyStorage::ReadAt(int fd, void* data, std::size_t size,
                              off_t offset) {
  if (Refuses(StorageCall::Kind::kRead, NameOf(fd))) return -1;
  return inner_.ReadAt(fd, data, size, offset);
}

ssize_t FaultyStorage::Read(int fd, void* data, std::size_t size) {
  if (Refuses(StorageCall::Kind::kRead, NameOf(fd))) return -1;
  return inner_.Read(fd, data, size);
}

ssize_t FaultyStorage::WriteAt(int fd, const void* data, std::size_t size,
                               off_t offset) {
  if (Refuses(StorageCall::Kind::kWrite, NameOf(fd))) return -1;
  return inner_.WriteAt(fd, data, size, offset);
}

ssize_t FaultyStorage::WriteVectorAt(int fd, const iovec* pieces, int count,
                                     off_t offset) {
  if (Refuses(StorageCall::Kind::kWrite, NameOf(fd))) return -1;
  return inner_.WriteVectorAt(fd, pieces, count, offset);
}

ssize_t FaultyStorage::Write(int fd, const void* data, std::size_t size) {
  if (Refuses(StorageCall::Kind::kWrite, NameOf(fd))) return -1;
  return inner_.Write(fd, data, size);
}

int FaultyStorage::Sync(int fd, bool data_only) {
  const auto kind = folders_.count(fd) ? StorageCall::Kind::kSyncFolder
                                       : StorageCall::Kind::kSync;
  if (Refuses(kind, NameOf(fd))) return -1;
  return inner_.Sync(fd, data_only);
}

int FaultyStorage::Status(int fd, struct stat& info) {
  return inner_.Status(fd, info);
}

int FaultyStorage::StatusOf(const std::string& path, struct stat& info,
                            bool follow) {
  return inner_.StatusOf(path, info, follow);
}

int FaultyStorage::Control(int fd, int command, int argument) {
  return inner_.Control(fd, command, argument);
}

int FaultyStorage::LockControl(int fd, int command, struct flock& request) {
  return inner_.LockControl(fd, command, request);
}

int FaultyStorage::Rename(const std::string& from, const std::string& to,
                          bool replace) {
  // Asked under the new name, not the old: moving A.new to A is seen as a rename of A.
  if (Refuses(StorageCall::Kind::kRename, to)) return -1;
  return inner_.Rename(from, to, replace);
}

int FaultyStorage::Unlink(const std::string& path) {
  if (Refuses(StorageCall::Kind::kRemove, path)) return -1;
  return inner_.Unlink(path);
}

int FaultyStorage::MakeFolder(const std::string& path, mode_t mode) {
  if (Refuses(StorageCall::Kind::kMakeFolder, path)) return -1;
  return inner_.MakeFolder(path, mode);
}

int FaultyStorage::RemoveFolder(const std::string& path) {
  if (Refuses(StorageCall::Kind::kRemove, path)) return -1;
  return inner_.RemoveFolder(path);
}

int FaultyStorage::MakeUniqueFolder(std::string& pattern) {
  // The fault sees the pattern as given, before its X's are filled in.
  if (Refuses(StorageCall::Kind::kMakeFolder, pattern)) return -1;
  return inner_.MakeUniqueFolder(pattern);
}

int FaultyStorage::ChangeMode(const std::string& path, mode_t mode) {
  if (Refuses(StorageCall::Kind::kOther, path)) return -1;
  return inner_.ChangeMode(path, mode);
}

int FaultyStorage::ListFolder(const std::string& path,
                              std::vector<std::string>& names) {
  return inner_.ListFolder(path, names);
}

}  // namespace books
