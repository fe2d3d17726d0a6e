// The storage under the file door: the few system calls every file access
// comes down to, as one table of methods. The door (storage/file_system.h)
// builds record files, text files, journals and lock notes on these alone,
// so that what lies under it can be swapped: the real files, a decorator
// that makes chosen calls fail, or a model of the disk that keeps what was
// not synced in memory and loses it as a power cut would
// (storage/crash_model.h).
//
// Every method behaves as the system call it is named after: a descriptor
// or 0 on success, -1 with errno set on failure.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

struct flock;

namespace books {

class FileStorage {
 public:
  virtual ~FileStorage() = default;

  // open(2); a folder is opened with O_DIRECTORY, to sync it.
  virtual int Open(const std::string& path, int flags, mode_t mode) = 0;
  virtual int Close(int fd) = 0;
  virtual ssize_t ReadAt(int fd, void* data, std::size_t size,
                         off_t offset) = 0;
  // read(2): for what is read from its start to its end (a pipe of keys).
  virtual ssize_t Read(int fd, void* data, std::size_t size) = 0;
  virtual ssize_t WriteAt(int fd, const void* data, std::size_t size,
                          off_t offset) = 0;
  virtual ssize_t WriteVectorAt(int fd, const iovec* pieces, int count,
                                off_t offset) = 0;
  // write(2): at the end of a file opened with O_APPEND, else at the
  // descriptor's place.
  virtual ssize_t Write(int fd, const void* data, std::size_t size) = 0;
  // fsync(2), or fdatasync(2) when `data_only`; of a folder, its names.
  virtual int Sync(int fd, bool data_only) = 0;
  virtual int Status(int fd, struct stat& info) = 0;
  // stat(2), or lstat(2) when not `follow`.
  virtual int StatusOf(const std::string& path, struct stat& info,
                       bool follow) = 0;
  // fcntl(2) with an integer argument (F_GETFL, F_SETFL).
  virtual int Control(int fd, int command, int argument) = 0;
  // fcntl(2) with a lock request.
  virtual int LockControl(int fd, int command, struct flock& request) = 0;
  // rename(2), or renameat2(2) with RENAME_NOREPLACE when not `replace`.
  virtual int Rename(const std::string& from, const std::string& to,
                     bool replace) = 0;
  virtual int Unlink(const std::string& path) = 0;
  virtual int MakeFolder(const std::string& path, mode_t mode) = 0;
  virtual int RemoveFolder(const std::string& path) = 0;
  // mkdtemp(3): `pattern` ends in XXXXXX, which becomes the name made.
  virtual int MakeUniqueFolder(std::string& pattern) = 0;
  virtual int ChangeMode(const std::string& path, mode_t mode) = 0;
  // The names in a folder, "." and ".." left out.
  virtual int ListFolder(const std::string& path,
                         std::vector<std::string>& names) = 0;
};

// The real files: each method is its system call. It holds nothing, so
// one serves every door of the process.
FileStorage& RealFiles();

// One call as the decorator below shows it.
struct StorageCall {
  enum class Kind {
    kOpen,
    kRead,
    kWrite,
    kSync,
    kSyncFolder,
    kRename,
    kRemove,
    kMakeFolder,
    kOther
  };
  Kind kind;
  const std::string& path;  // the name, or what the descriptor was opened as
};

// Returns the error number to fail the call with, or 0 to let it through.
using StorageFault = std::function<int(const StorageCall&)>;

// Passes every call to `inner` unless `fault` fails it: for the tests of
// what the door does when the system refuses a call it cannot foresee (a
// folder that cannot be synced, a disk that is full).
class FaultyStorage : public FileStorage {
 public:
  FaultyStorage(FileStorage& inner, StorageFault fault)
      : inner_(inner), fault_(std::move(fault)) {}

  int Open(const std::string& path, int flags, mode_t mode) override;
  int Close(int fd) override;
  ssize_t ReadAt(int fd, void* data, std::size_t size, off_t offset) override;
  ssize_t Read(int fd, void* data, std::size_t size) override;
  ssize_t WriteAt(int fd, const void* data, std::size_t size,
                  off_t offset) override;
  ssize_t WriteVectorAt(int fd, const iovec* pieces, int count,
                        off_t offset) override;
  ssize_t Write(int fd, const void* data, std::size_t size) override;
  int Sync(int fd, bool data_only) override;
  int Status(int fd, struct stat& info) override;
  int StatusOf(const std::string& path, struct stat& info,
               bool follow) override;
  int Control(int fd, int command, int argument) override;
  int LockControl(int fd, int command, struct flock& request) override;
  int Rename(const std::string& from, const std::string& to,
             bool replace) override;
  int Unlink(const std::string& path) override;
  int MakeFolder(const std::string& path, mode_t mode) override;
  int RemoveFolder(const std::string& path) override;
  int MakeUniqueFolder(std::string& pattern) override;
  int ChangeMode(const std::string& path, mode_t mode) override;
  int ListFolder(const std::string& path,
                 std::vector<std::string>& names) override;

 private:
  // The fault's error for the call, set in errno; 0 to go on.
  int Refuses(StorageCall::Kind kind, const std::string& path);
  const std::string& NameOf(int fd) const;

  FileStorage& inner_;
  StorageFault fault_;
  std::map<int, std::string> names_;  // what each descriptor was opened as
  std::set<int> folders_;             // descriptors opened as folders
};

}  // namespace books
