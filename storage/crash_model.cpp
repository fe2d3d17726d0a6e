/*
 * Passes file calls on to the real storage while keeping two pictures of the watched files: the
 * names in use now, and the names and bytes that are durable. A change is announced through Note
 * before the real call and joins pending_ once that call has succeeded. Sync moves matching
 * pending changes into the durable picture, bytes and names separately. Leave builds the state
 * after a cut from the durable picture and chosen pending changes, and from then on calls merely
 * pass through. Files go by number, so held writes follow a file through a rename; 0 means not
 * modelled.
 */
#include "storage/crash_model.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace books {
namespace {

// Expects a path already through Normal: "/data/A" gives "/data", which can then be compared with
// folders_ as plain text.
std::string FolderOf(const std::string& normal) {
  return std::filesystem::path(normal).parent_path().string();
}

bool Writes(int flags) { return (flags & (O_WRONLY | O_RDWR)) != 0; }

}  // namespace

// Builds an entry for the history, which knows files by path; Held builds the pending counterpart,
// which carries the file number as well.
CrashModel::Change CrashModel::Made(Change::Kind kind, std::string path,
                                    std::string from, long offset,
                                    std::string bytes) {
  Change change;
  change.kind = kind;
  change.path = std::move(path);
  change.from = std::move(from);
  change.offset = offset;
  change.bytes = std::move(bytes);
  return change;
}

CrashModel::Pending CrashModel::Held(Change::Kind kind, int file,
                                     std::string path, std::string from,
                                     long offset, std::string bytes) {
  Pending change;
  change.kind = kind;
  change.file = file;
  change.path = std::move(path);
  change.from = std::move(from);
  change.offset = offset;
  change.bytes = std::move(bytes);
  return change;
}

CrashModel::CrashModel(FileStorage& real,
                       const std::vector<std::string>& folders,
                       const std::set<std::string>& paper)
    : real_(real) {
  // Both lists must be filled before the loop below, because Adopt looks in paper_ and takes its
  // path as already normal.
  for (const std::string& folder : folders) folders_.push_back(Normal(folder));
  for (const std::string& file : paper) paper_.insert(Normal(file));
  for (const std::string& folder : folders_) {
    std::vector<std::string> names;
    // A folder that cannot be listed stays watched; its files are adopted later, when Open or
    // Rename first meets them.
    if (real_.ListFolder(folder, names) != 0) continue;
    for (const std::string& name : names) Adopt(folder + "/" + name);
  }
}

// Makes one spelling of each path, since names are compared as text: "/data/./x/../A" becomes
// "/data/A" and "/data/" becomes "/data". The work is on the text alone, so symbolic links are not
// resolved. If the absolute path cannot be had, the path is used as given.
std::string CrashModel::Normal(const std::string& path) const {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  std::string normal =
      (error ? std::filesystem::path(path) : absolute).lexically_normal();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

// A file counts only when it lies directly in a watched folder: with "/data" watched,
// "/data/sub/A" is not. After the cut nothing counts, which turns the modelled calls into plain
// ones.
bool CrashModel::Watched(const std::string& normal) const {
  if (cut_ || paper_.count(normal)) return false;
  return std::find(folders_.begin(), folders_.end(), FolderOf(normal)) !=
         folders_.end();
}

// Returns the new file number, or 0 for paper, for anything but a regular file and for a file that
// cannot be opened. Both its bytes and its name are entered as durable, so a later cut can bring
// them back.
int CrashModel::Adopt(const std::string& normal) {
  if (paper_.count(normal)) return 0;
  struct stat info;
  if (real_.StatusOf(normal, info, false) != 0 || !S_ISREG(info.st_mode))
    return 0;
  const int fd = real_.Open(normal, O_RDONLY | O_CLOEXEC | O_NOFOLLOW, 0);
  if (fd < 0) return 0;
  std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = real_.ReadAt(fd, bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(done));
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  real_.Close(fd);
  // If reading stopped early, only the bytes really read are kept, not the zeros the buffer was
  // filled with.
  bytes.resize(done);
  const int file = next_file_++;
  durable_[file] = std::move(bytes);
  durable_names_[normal] = file;
  names_[normal] = file;
  return file;
}

// Gives 0 after the cut even for descriptors opened before it, so writes through them are no
// longer recorded.
int CrashModel::FileOf(int fd) const {
  const auto it = open_.find(fd);
  return it == open_.end() || cut_ ? 0 : it->second;
}

// The hook runs before the change is recorded or made. A hook that cuts the power there therefore
// gets a state without this change, though changes_ already counts it; a hook that throws stops
// the change altogether.
void CrashModel::Note(Change change) {
  ++changes_;
  if (before_change_) before_change_(changes_);
  history_.push_back(std::move(change));
}

void CrashModel::Wrote(int file, long offset, std::string bytes) {
  pending_.push_back(
      Held(Change::Kind::kWrite, file, "", "", offset, std::move(bytes)));
}

// Plays one pending change onto the given names and contents, which are either the durable maps or
// the copies made by Leave. `torn` matters to writes alone: 5 bytes shrink to the first 2.
void CrashModel::Apply(const Pending& change, Names& names,
                       std::map<int, std::string>& contents, bool torn) {
  switch (change.kind) {
    case Change::Kind::kCreate:
      names[change.path] = change.file;
      break;
    case Change::Kind::kWrite: {
      std::string& bytes = contents[change.file];
      const std::size_t length =
          torn ? change.bytes.size() / 2 : change.bytes.size();
      const auto offset = static_cast<std::size_t>(change.offset);
      // A write past the end fills the gap with zeros: 4 bytes at offset 8 in a file of 3 give 12
      // bytes, 5 of them zeros between old and new.
      if (bytes.size() < offset + length) bytes.resize(offset + length, '\0');
      bytes.replace(offset, length, change.bytes, 0, length);
      break;
    }
    case Change::Kind::kTruncate:
      contents[change.file].clear();
      break;
    case Change::Kind::kRename:
      // The old name goes first, so that renaming a file to itself still leaves it named. A file
      // that had the new name loses it, but its bytes stay under its own number.
      names.erase(change.from);
      names[change.path] = change.file;
      break;
    case Change::Kind::kRemove:
      names.erase(change.path);
      break;
    // Syncs are never held as pending; they appear in the history only.
    case Change::Kind::kSync:
    case Change::Kind::kSyncFolder:
      break;
  }
}

// Moves a file's held writes and truncations into durable_, in the order they were made, so that a
// later write over the same bytes wins. Its name is not touched: a new file that was synced still
// vanishes in a cut until its folder is synced too.
void CrashModel::ApplyWritesOf(int file) {
  Names unused;
  std::erase_if(pending_, [&](const Pending& change) {
    const bool data = change.kind == Change::Kind::kWrite ||
                      change.kind == Change::Kind::kTruncate;
    if (!data || change.file != file) return false;
    Apply(change, unused, durable_, false);
    return true;
  });
}

// Makes names durable without the bytes behind them. Create A.new, write to it, rename it to A and
// sync just the folder: a cut that keeps no pending change then leaves A empty, because the write
// is still pending. A rename is matched by the folder of its new name.
void CrashModel::ApplyNamesOf(const std::string& folder) {
  std::erase_if(pending_, [&](const Pending& change) {
    const bool name = change.kind == Change::Kind::kCreate ||
                      change.kind == Change::Kind::kRename ||
                      change.kind == Change::Kind::kRemove;
    if (!name || FolderOf(change.path) != folder) return false;
    Apply(change, durable_names_, durable_, false);
    return true;
  });
}

void CrashModel::CutPower(std::size_t kept, bool torn) {
  // With 3 changes pending, a `kept` of 2 applies changes 0 and 1 and can tear number 1; a larger
  // `kept` than there are changes means all of them.
  kept = std::min(kept, pending_.size());
  std::vector<std::size_t> changes;
  for (std::size_t i = 0; i < kept; ++i) changes.push_back(i);
  Leave(changes, torn);
}

void CrashModel::CutPowerOutOfOrder(std::size_t only) {
  // A number past the end applies nothing and leaves the durable state alone.
  if (only < pending_.size())
    Leave({only}, false);
  else
    Leave({}, false);
}

void CrashModel::Leave(const std::vector<std::size_t>& changes, bool torn) {
  // The power goes once: a second cut would rewrite files the program may have changed since the
  // first.
  if (cut_) return;
  // The changes are played onto copies, so pending_ and the durable maps still describe the moment
  // of the cut.
  Names names = durable_names_;
  std::map<int, std::string> contents = durable_;
  for (std::size_t i = 0; i < changes.size(); ++i)
    Apply(pending_[changes[i]], names, contents,
          torn && i + 1 == changes.size());
  cut_ = true;
  // Both sets of names are cleared, as a file may exist under a name that was never durable.
  // Unlinking a name that is already gone fails harmlessly. Because the files below are made anew,
  // descriptors still open keep the old files and cannot write into the new ones.
  for (const auto& [path, file] : names_) real_.Unlink(path);
  for (const auto& [path, file] : durable_names_) real_.Unlink(path);
  for (const auto& [path, file] : names) {
    const int fd =
        real_.Open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) continue;
    const std::string& bytes = contents[file];
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n =
          real_.WriteAt(fd, bytes.data() + done, bytes.size() - done,
                        static_cast<off_t>(done));
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    real_.Close(fd);
  }
}

int CrashModel::Open(const std::string& path, int flags, mode_t mode) {
  const std::string normal = Normal(path);
  // A watched folder's descriptor is remembered so that Sync can tell that it is names, not bytes,
  // that become durable.
  if (flags & O_DIRECTORY) {
    const int fd = real_.Open(path, flags, mode);
    if (fd >= 0 && !cut_ &&
        std::find(folders_.begin(), folders_.end(), normal) != folders_.end())
      open_folders_[fd] = normal;
    return fd;
  }
  if (!Watched(normal)) return real_.Open(path, flags, mode);
  // A file that has turned up since the start without passing through the model is taken in now,
  // with its present contents as durable.
  int file = names_.count(normal) ? names_[normal] : Adopt(normal);
  struct stat info;
  const bool there = real_.StatusOf(normal, info, false) == 0;
  if (there && file == 0) return real_.Open(path, flags, mode);  // a FIFO...
  // The flags alone do not make a change: O_CREAT on an existing file creates nothing, and O_TRUNC
  // counts only when the file is there and opened for writing.
  const bool creating = !there && (flags & O_CREAT);
  const bool emptying = there && (flags & O_TRUNC) && Writes(flags);
  if (creating) Note(Made(Change::Kind::kCreate, normal));
  if (emptying) Note(Made(Change::Kind::kTruncate, normal));
  const int fd = real_.Open(path, flags, mode);
  if (fd < 0) return fd;
  if (creating) {
    // A new file gets a new number even when its name was used before, so that writes pending for
    // a removed file cannot mix with its own. Its durable contents start empty, but no durable
    // name leads to them until the folder is synced.
    file = next_file_++;
    durable_[file] = "";
    names_[normal] = file;
    pending_.push_back(Held(Change::Kind::kCreate, file, normal));
  }
  if (emptying) pending_.push_back(Held(Change::Kind::kTruncate, file, normal));
  if (file != 0) {
    open_[fd] = file;
    open_paths_[fd] = normal;
  }
  return fd;
}

int CrashModel::Close(int fd) {
  // The system hands out descriptor numbers again, so an entry left here would tie the next file
  // to this one. Pending changes stay, because closing a file does not sync it.
  open_.erase(fd);
  open_paths_.erase(fd);
  open_folders_.erase(fd);
  return real_.Close(fd);
}

ssize_t CrashModel::ReadAt(int fd, void* data, std::size_t size, off_t offset) {
  return real_.ReadAt(fd, data, size, offset);
}

ssize_t CrashModel::Read(int fd, void* data, std::size_t size) {
  return real_.Read(fd, data, size);
}

ssize_t CrashModel::WriteAt(int fd, const void* data, std::size_t size,
                            off_t offset) {
  const int file = FileOf(fd);
  if (file == 0) return real_.WriteAt(fd, data, size, offset);
  const auto* bytes = static_cast<const char*>(data);
  // The history takes the whole request, as it is noted before the outcome is known, while
  // pending_ takes what was really written: of 100 bytes asked and 60 written, 60 are held.
  Note(Made(Change::Kind::kWrite, open_paths_[fd], "", offset,
            std::string(bytes, size)));
  const ssize_t n = real_.WriteAt(fd, data, size, offset);
  if (n > 0)
    Wrote(file, offset, std::string(bytes, static_cast<std::size_t>(n)));
  return n;
}

ssize_t CrashModel::WriteVectorAt(int fd, const iovec* pieces, int count,
                                  off_t offset) {
  const int file = FileOf(fd);
  if (file == 0) return real_.WriteVectorAt(fd, pieces, count, offset);
  // The pieces are joined so that the call counts as one change. Torn, pieces of 8 and 24 bytes
  // leave 16: the first piece and 8 bytes of the second.
  std::string bytes;
  for (int i = 0; i < count; ++i)
    bytes.append(static_cast<const char*>(pieces[i].iov_base),
                 pieces[i].iov_len);
  Note(Made(Change::Kind::kWrite, open_paths_[fd], "", offset, bytes));
  const ssize_t n = real_.WriteVectorAt(fd, pieces, count, offset);
  if (n > 0) {
    bytes.resize(static_cast<std::size_t>(n));
    Wrote(file, offset, std::move(bytes));
  }
  return n;
}

ssize_t CrashModel::Write(int fd, const void* data, std::size_t size) {
  const int file = FileOf(fd);
  if (file == 0) return real_.Write(fd, data, size);
  // Where the bytes land: the end of a file opened to add to it, else the
  // descriptor's place.
  long offset = 0;
  struct stat info;
  // The place must be read before the write, which moves both the descriptor's position and the
  // end of an appended file.
  if ((real_.Control(fd, F_GETFL, 0) & O_APPEND) != 0)
    offset = real_.Status(fd, info) == 0 ? static_cast<long>(info.st_size) : 0;
  else
    offset = static_cast<long>(::lseek(fd, 0, SEEK_CUR));
  const auto* bytes = static_cast<const char*>(data);
  Note(Made(Change::Kind::kWrite, open_paths_[fd], "", offset,
            std::string(bytes, size)));
  const ssize_t n = real_.Write(fd, data, size);
  if (n > 0)
    Wrote(file, offset, std::string(bytes, static_cast<std::size_t>(n)));
  return n;
}

int CrashModel::Sync(int fd, bool data_only) {
  // Folder descriptors stay in open_folders_ after the cut, so this test is needed to keep them
  // from being modelled; for files FileOf does the same.
  if (cut_) return real_.Sync(fd, data_only);
  if (const auto folder = open_folders_.find(fd);
      folder != open_folders_.end()) {
    const std::string name = folder->second;
    Note(Made(Change::Kind::kSyncFolder, name));
    const int synced = real_.Sync(fd, data_only);
    // A sync that fails makes nothing durable: the changes stay pending and a cut can still lose
    // them. `data_only` makes no difference to the model.
    if (synced == 0) ApplyNamesOf(name);
    return synced;
  }
  const int file = FileOf(fd);
  if (file == 0) return real_.Sync(fd, data_only);
  Note(Made(Change::Kind::kSync, open_paths_[fd]));
  const int synced = real_.Sync(fd, data_only);
  if (synced == 0) ApplyWritesOf(file);
  return synced;
}

int CrashModel::Status(int fd, struct stat& info) {
  return real_.Status(fd, info);
}

int CrashModel::StatusOf(const std::string& path, struct stat& info,
                         bool follow) {
  return real_.StatusOf(path, info, follow);
}

int CrashModel::Control(int fd, int command, int argument) {
  return real_.Control(fd, command, argument);
}

int CrashModel::LockControl(int fd, int command, struct flock& request) {
  return real_.LockControl(fd, command, request);
}

int CrashModel::Rename(const std::string& from, const std::string& to,
                       bool replace) {
  const std::string old_name = Normal(from);
  const std::string new_name = Normal(to);
  // A move is modelled only when both ends are watched; otherwise it happens for real and the
  // model's names stay as they were.
  if (!Watched(old_name) || !Watched(new_name))
    return real_.Rename(from, to, replace);
  const int file = names_.count(old_name) ? names_[old_name] : Adopt(old_name);
  if (file == 0) return real_.Rename(from, to, replace);
  Note(Made(Change::Kind::kRename, new_name, old_name));
  const int moved = real_.Rename(from, to, replace);
  if (moved != 0) return moved;
  names_.erase(old_name);
  // The durable names are left alone until the folder is synced. If A is file 1 and A.new, file 2,
  // is moved over it, the program now sees file 2 under A, but a cut that keeps no pending change
  // brings back file 1.
  names_[new_name] = file;
  pending_.push_back(Held(Change::Kind::kRename, file, new_name, old_name));
  return moved;
}

int CrashModel::Unlink(const std::string& path) {
  const std::string normal = Normal(path);
  if (!Watched(normal) || !names_.count(normal)) return real_.Unlink(path);
  Note(Made(Change::Kind::kRemove, normal));
  const int removed = real_.Unlink(path);
  if (removed != 0) return removed;
  // The number is fetched before the name is erased. The file's durable bytes are kept, since a
  // cut before the folder is synced can bring the file back.
  const int file = names_[normal];
  names_.erase(normal);
  pending_.push_back(Held(Change::Kind::kRemove, file, normal));
  return removed;
}

// Folders are made and removed for real without a record, so a cut leaves them as they are.
int CrashModel::MakeFolder(const std::string& path, mode_t mode) {
  return real_.MakeFolder(path, mode);
}

int CrashModel::RemoveFolder(const std::string& path) {
  return real_.RemoveFolder(path);
}

int CrashModel::MakeUniqueFolder(std::string& pattern) {
  return real_.MakeUniqueFolder(pattern);
}

// Modes are not recorded either: Leave makes the files anew asking for 0644, whatever was set
// here.
int CrashModel::ChangeMode(const std::string& path, mode_t mode) {
  return real_.ChangeMode(path, mode);
}

int CrashModel::ListFolder(const std::string& path,
                           std::vector<std::string>& names) {
  return real_.ListFolder(path, names);
}

}  // namespace books
