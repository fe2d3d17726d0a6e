// A model of the disk for the power-loss tests. Every call reaches the real
// files at once, so that the program reads what it wrote and its locks hold
// against other processes, as with a real page cache. Beside that the model
// keeps in memory what a power cut could still take away: each write to a
// file not synced since, and each name made, moved or removed in a folder
// not synced since (a name lasts only once its folder is synced).
//
// CutPower puts the watched folders into a state a power cut at that moment
// could leave: what was durable, and then any first part of the changes
// that were not, in the order they were made, the last of them torn if
// asked (half its bytes written). Files outside the watched folders, and
// the paper (the printer file), are not modelled: what reached them stays.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "storage/file_storage.h"

namespace books {

class CrashModel : public FileStorage {
 public:
  // A change that a power cut could undo, as the order tests see it.
  struct Change {
    enum class Kind {
      kCreate,      // a new name for a new file
      kWrite,       // bytes written into a file
      kTruncate,    // a file emptied as it was opened
      kSync,        // a file's writes made durable
      kRename,      // a name moved (over another)
      kRemove,      // a name removed
      kSyncFolder,  // a folder's names made durable
    };
    Kind kind;
    std::string path;   // the file or folder; for kRename the new name
    std::string from;   // kRename: the old name
    long offset = 0;    // kWrite
    std::string bytes;  // kWrite
  };

  // Watches the files in `folders`, taking what is in them now as durable;
  // `paper` names files there that are not modelled.
  CrashModel(FileStorage& real, const std::vector<std::string>& folders,
             const std::set<std::string>& paper = {});

  // Called before each change to a watched file or folder is made, with
  // its number from 1: the power-loss tests cut the power there.
  void BeforeEveryChange(std::function<void(long)> hook) {
    before_change_ = std::move(hook);
  }
  long Changes() const { return changes_; }
  // Every change made, in order, synced or not.
  const std::vector<Change>& History() const { return history_; }
  // How many changes are not yet durable.
  std::size_t Unsynced() const { return pending_.size(); }
  // Rewrites the watched files as the power cut leaves them: the durable
  // state with the first `kept` unsynced changes, the last of those cut to
  // half its bytes when `torn`. Nothing is modelled after it.
  void CutPower(std::size_t kept, bool torn);
  // As CutPower, but the disk wrote unsynced change `only` (from 0) alone,
  // none of those issued before it: a disk may reorder what it was not
  // told to make durable.
  void CutPowerOutOfOrder(std::size_t only);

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
  // A change not yet durable: to a file's bytes (by the model's number of
  // the file) or to a folder's names.
  struct Pending {
    Change::Kind kind = Change::Kind::kWrite;
    int file = 0;
    long offset = 0;
    std::string bytes;
    std::string path;  // the name made or removed; kRename: the new one
    std::string from;  // kRename
  };
  using Names = std::map<std::string, int>;  // path -> file

  static Change Made(Change::Kind kind, std::string path, std::string from = "",
                     long offset = 0, std::string bytes = "");
  static Pending Held(Change::Kind kind, int file, std::string path = "",
                      std::string from = "", long offset = 0,
                      std::string bytes = "");

  // Rewrites the watched files as the durable state with the unsynced
  // `changes` made (in that order), the last torn when `torn`.
  void Leave(const std::vector<std::size_t>& changes, bool torn);
  std::string Normal(const std::string& path) const;
  bool Watched(const std::string& normal) const;
  // The file open on `fd`, or 0 when it is not modelled.
  int FileOf(int fd) const;
  // Counts a change, shows it to the hook, and records it.
  void Note(Change change);
  // Records bytes that reached file `file` at `offset`.
  void Wrote(int file, long offset, std::string bytes);
  // Takes an existing file at `normal` the model has not seen as durable.
  int Adopt(const std::string& normal);
  void ApplyWritesOf(int file);
  void ApplyNamesOf(const std::string& folder);
  static void Apply(const Pending& change, Names& names,
                    std::map<int, std::string>& contents, bool torn);

  FileStorage& real_;
  std::vector<std::string> folders_;
  std::set<std::string> paper_;
  std::map<int, std::string> durable_;  // file -> its durable bytes
  Names durable_names_;
  Names names_;                              // the names as they are now
  std::map<int, int> open_;                  // descriptor -> file
  std::map<int, std::string> open_paths_;    // descriptor -> its name
  std::map<int, std::string> open_folders_;  // descriptor -> folder
  std::vector<Pending> pending_;
  std::vector<Change> history_;
  std::function<void(long)> before_change_;
  long changes_ = 0;
  int next_file_ = 1;
  bool cut_ = false;
};

}  // namespace books
