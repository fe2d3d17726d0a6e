/*
 * Gives programs their record files, text files and folder work, and turns refused system calls
 * into a message with an error number. Most public methods first go through Access, which counts
 * the operation and lets a hook fail it before the system is asked. Record files are opened once,
 * read and written by record number at computed offsets, and closed through the same RecordFile
 * value. Text is read whole or up to a limit, and can be replaced by way of a temporary file, a
 * sync and a rename, in that order.
 */
#include "storage/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "storage/file_lock.h"

namespace books {

namespace {

// Indexed by the number of the FileOperation, so the entries have to stand in the order of that
// enum.
constexpr const char* kOperationNames[kFileOperationCount] = {"open",
                                                              "read",
                                                              "write",
                                                              "close",
                                                              "sync",
                                                              "lock",
                                                              "unlock",
                                                              "read",
                                                              "read",
                                                              "write",
                                                              "rename",
                                                              "remove",
                                                              "make the folder",
                                                              "examine"};

FileFault Failure(const char* what, const std::string& path, int error) {
  return FileFault{std::string(what) + " " + path + ": " + std::strerror(error),
                   error};
}

// File number 0 makes the message name the path. File number 7 with record 12 gives "file number 7
// record 12"; with record 0 it stops after the 7.
std::string RecordPlace(const std::string& path, int file_number,
                        long record_number) {
  if (file_number == 0) return path;
  return "file number " + std::to_string(file_number) +
         (record_number > 0 ? " record " + std::to_string(record_number)
                            : std::string());
}

// Records count from 1: record 0 would give an offset before the start of the file.
void CheckRecordNumber(const RecordFile& file, long record_number) {
  if (record_number < 1)
    throw FileFault{"bad record number " + std::to_string(record_number) +
                    " in " + file.path};
}

// The folder part of a path ("." for a bare name).
std::string FolderOf(const std::string& path) {
  // "/data/A" gives "/data", and "/A" gives "/" rather than an empty name, which could not be
  // opened.
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Whether stat found nothing there (as against a failure to look).
bool NotThere(int error) { return error == ENOENT || error == ENOTDIR; }

FileKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::kRegular;
  if (S_ISDIR(mode)) return FileKind::kDirectory;
  if (S_ISFIFO(mode)) return FileKind::kFifo;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::kDevice;
  return FileKind::kOther;
}

// Follows symbolic links, as opening the name would.
FileProbe ProbeOf(FileStorage& storage, const std::string& path) {
  struct stat info;
  if (storage.StatusOf(path, info, true) != 0) return FileProbe{};
  return FileProbe{KindOf(info.st_mode), static_cast<long>(info.st_size)};
}

std::string NotRegular(FileKind kind) {
  return kind == FileKind::kMissing
             ? "it is missing"
             : "it is " + FileKindText(kind) + ", not a file";
}

// Creates the temporary file, never through a link planted at its name. A
// regular file there is what an interrupted write left and is replaced;
// anything else is refused.
int CreateTemporary(FileStorage& storage, const std::string& path,
                    const std::string& temporary) {
  constexpr int kFlags =
      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
  // O_EXCL makes the open fail with EEXIST when anything has the name, even a link that leads
  // nowhere, so an existing file is never written into.
  int fd = storage.Open(temporary, kFlags, 0644);
  if (fd >= 0) HoldWhileWritten(storage, fd);
  if (fd >= 0 || errno != EEXIST) return fd;
  struct stat info;
  if (storage.StatusOf(temporary, info, false) != 0) return -1;
  if (!S_ISREG(info.st_mode))
    throw FileFault{"cannot write " + path + ": " + temporary +
                    " is in the way and is not a file; remove it"};
  if (storage.Unlink(temporary) != 0) return -1;
  // Still exclusive: if another program makes the name between the unlink and this open, the call
  // fails with EEXIST instead of sharing its file.
  fd = storage.Open(temporary, kFlags, 0644);
  if (fd >= 0) HoldWhileWritten(storage, fd);
  return fd;
}

// Opens `path` as a record file: never waiting (a FIFO with no writer
// would hold the program for ever) and refusing whatever is not a regular
// file (a FIFO, a device, a directory) before a byte is read or written.
int OpenRegular(FileStorage& storage, const std::string& path, int flags) {
  const int fd =
      storage.Open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) throw Failure("cannot open", path, errno);
  struct stat info;
  if (storage.Status(fd, info) != 0) {
    const int error = errno;
    storage.Close(fd);
    throw Failure("cannot open", path, error);
  }
  // Checked on the open descriptor, not on the name, so that what is tested is what will be read
  // and written.
  if (!S_ISREG(info.st_mode)) {
    storage.Close(fd);
    throw FileFault{"cannot open " + path + ": " +
                    NotRegular(KindOf(info.st_mode))};
  }
  // Reads and writes of a regular file wait for the disk as they should.
  const int status = storage.Control(fd, F_GETFL, 0);
  if (status < 0 || storage.Control(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    const int error = errno;
    storage.Close(fd);
    throw Failure("cannot open", path, error);
  }
  return fd;
}

// Writes all of `content` to `fd`; returns 0 or the error number.
int WriteAll(FileStorage& storage, int fd, const std::string& content) {
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t n =
        storage.Write(fd, content.data() + done, content.size() - done);
    // EINTR means nothing was written, so the same piece is tried again. A write of 0 bytes sets
    // no errno and could repeat for ever, so it counts as EIO.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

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
    case FileKind::kLink:
      return "a link";
    case FileKind::kOther:
      break;
  }
  return "not a regular file";
}

// Asks the outer door first, so a fault raised there leaves this door's counter and hook
// untouched. The count goes up before the hook is asked, so an access this hook refuses is counted
// too.
void FileSystem::Access(FileOperation operation, const std::string& path,
                        int file_number, long record_number) {
  if (outer_ != nullptr)
    outer_->Access(operation, path, file_number, record_number);
  ++counts_[static_cast<std::size_t>(operation)];
  if (hook_ && hook_(FileAccess{operation, path, file_number, record_number})) {
    throw FileFault{std::string("cannot ") +
                        kOperationNames[static_cast<int>(operation)] + " " +
                        RecordPlace(path, file_number, record_number) +
                        ": input/output error",
                    EIO};
  }
}

RecordFile FileSystem::OpenRecordFile(const std::string& path,
                                      int record_length, int file_number) {
  Access(FileOperation::kOpen, path, file_number);
  // Checked before the open, since O_CREAT could otherwise leave a new empty file behind a refused
  // call.
  if (record_length <= 0)
    throw FileFault{"cannot open " + path + ": no record length"};
  const int fd = OpenRegular(*storage_, path, O_RDWR | O_CREAT);
  return RecordFile{fd, path, file_number, record_length};
}

RecordFile FileSystem::OpenRecordFileReadOnly(const std::string& path,
                                              int record_length,
                                              int file_number) {
  Access(FileOperation::kOpen, path, file_number);
  if (record_length <= 0)
    throw FileFault{"cannot open " + path + ": no record length"};
  const int fd = OpenRegular(*storage_, path, O_RDONLY);
  return RecordFile{fd, path, file_number, record_length, true};
}

// Fills `buffer` with one record and returns true, or with zeros and returns false when the file
// ends before the record does. Its old size and content do not matter.
bool FileSystem::ReadRecord(const RecordFile& file, long record_number,
                            std::vector<std::uint8_t>& buffer) {
  CheckRecordNumber(file, record_number);
  Access(FileOperation::kRead, file.path, file.file_number, record_number);
  buffer.assign(static_cast<std::size_t>(file.record_length), 0);
  // Record 3 of a file with 100-byte records starts at (3 - 1) * 100 = 200. The cast comes first
  // so that the product is worked out in off_t.
  const off_t offset =
      static_cast<off_t>(record_number - 1) * file.record_length;
  std::size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t n = storage_->ReadAt(file.descriptor, buffer.data() + done,
                                       buffer.size() - done, offset + done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw Failure("cannot read", file.path, errno);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done == buffer.size()) return true;
  // A partial record at the end of the file is not a record.
  std::fill(buffer.begin(), buffer.end(), 0);
  return false;
}

// Reads the file as it stands, including a partial record at its end, in the form
// ReadRecordFromCopy serves from. `room` bytes of spare capacity are reserved, so the caller can
// add that much without the vector moving.
std::vector<std::uint8_t> FileSystem::ReadAllRecords(const RecordFile& file,
                                                     std::size_t room) {
  Access(FileOperation::kReadAhead, file.path, file.file_number);
  struct stat info;
  if (storage_->Status(file.descriptor, info) != 0)
    throw Failure("cannot examine", file.path, errno);
  std::vector<std::uint8_t> contents;
  contents.reserve(static_cast<std::size_t>(info.st_size) + room);
  contents.resize(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < contents.size()) {
    const ssize_t n =
        storage_->ReadAt(file.descriptor, contents.data() + done,
                         contents.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw Failure("cannot read", file.path, errno);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  contents.resize(done);
  return contents;
}

// Goes through Access just as ReadRecord does, so counters and hook see one read per record
// whichever way it is served.
bool FileSystem::ReadRecordFromCopy(const RecordFile& file, long record_number,
                                    const std::vector<std::uint8_t>& copy,
                                    std::vector<std::uint8_t>& buffer) {
  CheckRecordNumber(file, record_number);
  Access(FileOperation::kRead, file.path, file.file_number, record_number);
  const auto length = static_cast<std::size_t>(file.record_length);
  const auto start = static_cast<std::size_t>(record_number - 1) * length;
  // With 100-byte records and a copy of 250 bytes, record 2 ends at 200 and is served; record 3
  // would end at 300 and counts as absent, though 50 of its bytes are there.
  if (start + length > copy.size()) {
    buffer.assign(length, 0);
    return false;
  }
  const auto from = copy.begin() + static_cast<long>(start);
  buffer.assign(from, from + static_cast<long>(length));
  return true;
}

// Writes the whole of `buffer`, whatever its size, so the caller must pass exactly record_length
// bytes: a longer one would run into the next record. A record beyond the end lengthens the file,
// and any gap reads as zeros.
void FileSystem::WriteRecord(const RecordFile& file, long record_number,
                             const std::vector<std::uint8_t>& buffer) {
  CheckRecordNumber(file, record_number);
  Access(FileOperation::kWrite, file.path, file.file_number, record_number);
  if (file.read_only) throw Failure("cannot write", file.path, EBADF);
  const off_t offset =
      static_cast<off_t>(record_number - 1) * file.record_length;
  std::size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t n = storage_->WriteAt(file.descriptor, buffer.data() + done,
                                        buffer.size() - done, offset + done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw Failure("cannot write", file.path, errno);
    done += static_cast<std::size_t>(n);
  }
}

void FileSystem::SyncRecordFile(const RecordFile& file) {
  Access(FileOperation::kSync, file.path, file.file_number);
  if (storage_->Sync(file.descriptor, false) != 0)
    throw Failure("cannot sync", file.path, errno);
}

void FileSystem::LockRecord(const RecordFile& file, long record_number) {
  Access(FileOperation::kLock, file.path, file.file_number, record_number);
}

void FileSystem::UnlockRecord(const RecordFile& file, long record_number) {
  Access(FileOperation::kUnlock, file.path, file.file_number, record_number);
}

// Sets the descriptor to -1 before the real close, so a second call returns at once and cannot
// close a number the system has given out again.
void FileSystem::CloseRecordFile(RecordFile& file) {
  if (file.descriptor < 0) return;
  const int fd = file.descriptor;
  file.descriptor = -1;
  // Counted but never failed: closing runs while a fault unwinds, and a
  // close has nothing left to lose.
  ++counts_[static_cast<std::size_t>(FileOperation::kClose)];
  storage_->Close(fd);
}

long FileSystem::RecordCount(const RecordFile& file) {
  Access(FileOperation::kTest, file.path, file.file_number);
  struct stat info;
  if (storage_->Status(file.descriptor, info) != 0)
    throw Failure("cannot examine", file.path, errno);
  // Whole records only: 1050 bytes at 100 a record are 10, and the 50 left over are not counted,
  // which agrees with ReadRecord.
  return static_cast<long>(info.st_size / file.record_length);
}

// Tells whether the path still leads to the file that is open. After ReplaceWhole the name belongs
// to a new inode while an old descriptor keeps the old one. A name that cannot be looked up gives
// false.
bool FileSystem::StillNamed(const RecordFile& file) {
  Access(FileOperation::kTest, file.path, file.file_number);
  struct stat open;
  struct stat named;
  if (storage_->Status(file.descriptor, open) != 0)
    throw Failure("cannot examine", file.path, errno);
  return storage_->StatusOf(file.path, named, true) == 0 &&
         open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

std::optional<std::string> FileSystem::ReadWhole(const std::string& path) {
  Outcome<FileHead> head = ReadHead(path, std::numeric_limits<long>::max());
  if (!head.ok()) return std::nullopt;
  return std::move(head.value().bytes);
}

// Returns at most `max_bytes` from the start of a regular file, together with its full size, so
// the caller can tell when there was more. A FileFault from the hook comes back as a refusal too.
Outcome<FileHead> FileSystem::ReadHead(const std::string& path,
                                       long max_bytes) {
  try {
    Access(FileOperation::kReadText, path);
  } catch (const FileFault& fault) {
    return RefusedWith("it cannot be read: " + fault.message);
  }
  // Looked at before opening, since opening a device can have effects of its own; the descriptor
  // is looked at again below because the name may have changed hands in between.
  const FileProbe probe = ProbeOf(*storage_, path);
  if (probe.kind != FileKind::kRegular)
    return RefusedWith(NotRegular(probe.kind));
  const int fd =
      storage_->Open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  if (fd < 0)
    return RefusedWith(std::string("it cannot be read: ") +
                       std::strerror(errno));
  struct stat info;
  if (storage_->Status(fd, info) != 0) {
    const int error = errno;
    storage_->Close(fd);
    return RefusedWith(std::string("it cannot be examined: ") +
                       std::strerror(error));
  }
  if (!S_ISREG(info.st_mode)) {
    storage_->Close(fd);
    return RefusedWith(NotRegular(KindOf(info.st_mode)));
  }
  FileHead head;
  head.probe = FileProbe{FileKind::kRegular, static_cast<long>(info.st_size)};
  // A limit of 10 wants 4 bytes of a 4-byte file and 10 of a 50-byte one; a negative limit is
  // taken as 0 below.
  const long wanted = std::min<long>(max_bytes, head.probe.size);
  head.bytes.resize(static_cast<std::size_t>(std::max<long>(wanted, 0)));
  std::size_t done = 0;
  while (done < head.bytes.size()) {
    const ssize_t n =
        storage_->ReadAt(fd, head.bytes.data() + done, head.bytes.size() - done,
                         static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      storage_->Close(fd);
      return RefusedWith(std::string("it cannot be read: ") +
                         std::strerror(error));
    }
    if (n == 0) break;  // shorter than it was a moment ago
    done += static_cast<std::size_t>(n);
  }
  head.bytes.resize(done);
  storage_->Close(fd);
  return head;
}

// Reads a regular file or a FIFO from start to end. Content longer than `max_bytes` gives no
// value, as a failed read does; it is never cut to fit.
std::optional<std::string> FileSystem::ReadInput(const std::string& path,
                                                 long max_bytes) {
  try {
    Access(FileOperation::kReadText, path);
  } catch (const FileFault&) {
    return std::nullopt;
  }
  const FileKind kind = ProbeOf(*storage_, path).kind;
  if (kind != FileKind::kRegular && kind != FileKind::kFifo)
    return std::nullopt;
  // Opened without waiting: a FIFO that nobody writes to would hold the
  // open for ever. Once open, reads wait for the writer as they should.
  const int fd =
      storage_->Open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  struct stat info;
  const int status = storage_->Control(fd, F_GETFL, 0);
  if (storage_->Status(fd, info) != 0 ||
      !(S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode)) || status < 0 ||
      storage_->Control(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    storage_->Close(fd);
    return std::nullopt;
  }
  std::string content;
  char chunk[65536];
  for (;;) {
    const ssize_t n = storage_->Read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    // Tested before the chunk is added: with a limit of 100000, a first chunk of 65536 fits, and a
    // second of 34465 makes 100001 and refuses the whole input.
    if (n < 0 || static_cast<long>(content.size()) + n > max_bytes) {
      storage_->Close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    content.append(chunk, static_cast<std::size_t>(n));
  }
  storage_->Close(fd);
  // A FIFO that gave nothing had no writer: nobody is typing into it.
  if (content.empty() && S_ISFIFO(info.st_mode)) return std::nullopt;
  return content;
}

// Replaces the content so that a reader opening the name finds either the old text or the new,
// never a part. The new text is synced before the rename, since renaming first could leave the
// name on unwritten data after a power cut. A failed write, sync, close or rename removes the
// temporary and leaves the old file; a fault from SyncFolderOf comes when the new content is
// already in place.
void FileSystem::ReplaceWhole(const std::string& path,
                              const std::string& content) {
  const std::string temporary = path + ".new";
  auto fail = [&](int error) {
    storage_->Unlink(temporary);
    return FileFault{"cannot write " + path + ": " + std::strerror(error),
                     error};
  };
  Access(FileOperation::kWriteText, temporary);
  const int fd = CreateTemporary(*storage_, path, temporary);
  if (fd < 0)
    throw FileFault{"cannot write " + path + ": " + std::strerror(errno),
                    errno};
  if (const int error = WriteAll(*storage_, fd, content)) {
    storage_->Close(fd);
    throw fail(error);
  }
  try {
    // Both accesses are asked for before the sync, so a hook that refuses the rename stops the
    // work while only the temporary has been touched.
    Access(FileOperation::kSync, temporary);
    Access(FileOperation::kRename, path);
  } catch (const FileFault&) {
    storage_->Close(fd);
    storage_->Unlink(temporary);
    throw;
  }
  int error = storage_->Sync(fd, false) == 0 ? 0 : errno;
  // The first error is the one reported; a failed close matters too, as some file systems report a
  // lost write only there.
  if (storage_->Close(fd) != 0 && error == 0) error = errno;
  if (error != 0) throw fail(error);
  if (storage_->Rename(temporary, path, true) != 0) throw fail(errno);
  SyncFolderOf(path);
}

// Makes a new or changed name in the folder of `path` durable: syncing a file does not by itself
// save the folder entry that names it.
void FileSystem::SyncFolderOf(const std::string& path) {
  const std::string folder = FolderOf(path);
  const int fd = storage_->Open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) throw Failure("cannot open the folder", folder, errno);
  const int synced = storage_->Sync(fd, false);
  const int error = errno;
  storage_->Close(fd);
  // Some file systems cannot sync a folder at all; their renames are as
  // durable as they get. Any other failure means the new name may not
  // survive a power cut, and the caller must not report the file saved.
  if (synced != 0 && error != EINVAL && error != EROFS)
    throw Failure("cannot sync the folder", folder, error);
}

// Writes in place: the old content is gone as soon as the open succeeds, and nothing is synced. A
// failure midway leaves the file short, where ReplaceWhole would have kept the old text.
void FileSystem::WriteWhole(const std::string& path,
                            const std::string& content) {
  Access(FileOperation::kWriteText, path);
  const int fd =
      storage_->Open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw Failure("cannot write", path, errno);
  if (const int error = WriteAll(*storage_, fd, content)) {
    storage_->Close(fd);
    throw Failure("cannot write", path, error);
  }
  if (storage_->Close(fd) != 0) throw Failure("cannot write", path, errno);
}

// Adds to the end of a regular file, making it if need be. O_APPEND puts each write at the current
// end, wherever another program has moved it, and O_NOFOLLOW refuses a link at the name. With
// `durable` the text is synced before the call returns.
void FileSystem::Append(const std::string& path, const std::string& content,
                        bool durable) {
  Access(FileOperation::kWriteText, path);
  const int fd = storage_->Open(path,
                                O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW |
                                    O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                                0644);
  if (fd < 0) throw Failure("cannot write", path, errno);
  struct stat info;
  int error = storage_->Status(fd, info) == 0 ? 0 : errno;
  if (error == 0 && !S_ISREG(info.st_mode)) {
    storage_->Close(fd);
    throw FileFault{"cannot write " + path + ": " +
                    NotRegular(KindOf(info.st_mode))};
  }
  if (error == 0) error = WriteAll(*storage_, fd, content);
  if (error == 0 && durable) {
    try {
      Access(FileOperation::kSync, path);
    } catch (const FileFault&) {
      storage_->Close(fd);
      throw;
    }
    if (storage_->Sync(fd, false) != 0) error = errno;
  }
  if (storage_->Close(fd) != 0 && error == 0) error = errno;
  if (error != 0) throw Failure("cannot write", path, error);
}

// The printer's output is paper, not the books: its accesses are not
// shown to the hook, so the fault tests' write points stay those of the
// books' files.
RecordFile FileSystem::OpenForAppending(const std::string& path) {
  const int fd = OpenRegular(*storage_, path, O_WRONLY | O_CREAT | O_APPEND);
  return RecordFile{fd, path, 0, 1};
}

void FileSystem::AppendTo(const RecordFile& file, const std::string& content) {
  if (const int error = WriteAll(*storage_, file.descriptor, content))
    throw Failure("cannot write", file.path, error);
}

void FileSystem::Remove(const std::string& path) {
  Access(FileOperation::kRemove, path);
  // A file already gone is what the caller wanted, so ENOENT is no failure.
  if (storage_->Unlink(path) != 0 && errno != ENOENT)
    throw Failure("cannot delete", path, errno);
}

// Looks at the name itself, so a link that leads nowhere exists too. Only a plain absence answers
// no; a folder that may not be searched throws, so that the name is not taken for free.
bool FileSystem::Exists(const std::string& path) {
  Access(FileOperation::kTest, path);
  struct stat info;
  if (storage_->StatusOf(path, info, false) == 0) return true;
  if (NotThere(errno)) return false;
  throw Failure("cannot examine", path, errno);
}

bool FileSystem::IsRegularFile(const std::string& path) {
  Access(FileOperation::kTest, path);
  struct stat info;
  if (storage_->StatusOf(path, info, true) == 0) return S_ISREG(info.st_mode);
  if (NotThere(errno) || errno == ENOMEDIUM) return false;
  throw Failure("cannot examine", path, errno);
}

bool FileSystem::IsFolder(const std::string& path) {
  Access(FileOperation::kTest, path);
  struct stat info;
  if (storage_->StatusOf(path, info, true) == 0) return S_ISDIR(info.st_mode);
  if (NotThere(errno)) return false;
  throw Failure("cannot examine", path, errno);
}

std::optional<long> FileSystem::FileSize(const std::string& path) {
  Access(FileOperation::kTest, path);
  struct stat info;
  if (storage_->StatusOf(path, info, true) == 0)
    return static_cast<long>(info.st_size);
  if (NotThere(errno)) return std::nullopt;
  throw Failure("cannot examine", path, errno);
}

// Device and inode together identify a file, so links, hard or symbolic, count as the same. A name
// that cannot be looked up gives false, and the hook is shown `a` only.
bool FileSystem::SameFile(const std::string& a, const std::string& b) {
  Access(FileOperation::kTest, a);
  struct stat first;
  struct stat second;
  return storage_->StatusOf(a, first, true) == 0 &&
         storage_->StatusOf(b, second, true) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Unlike Probe, reports a link as a link, with size 0, and does not look at what it leads to.
FileProbe FileSystem::ProbeName(const std::string& path) {
  try {
    Access(FileOperation::kTest, path);
  } catch (const FileFault&) {
    return FileProbe{};
  }
  struct stat info;
  if (storage_->StatusOf(path, info, false) != 0) return FileProbe{};
  if (S_ISLNK(info.st_mode)) return FileProbe{FileKind::kLink, 0};
  return FileProbe{KindOf(info.st_mode), static_cast<long>(info.st_size)};
}

FileProbe FileSystem::Probe(const std::string& path) {
  try {
    Access(FileOperation::kTest, path);
  } catch (const FileFault&) {
    return FileProbe{};
  }
  return ProbeOf(*storage_, path);
}

std::vector<FolderEntry> FileSystem::ListFolder(const std::string& path) {
  Access(FileOperation::kTest, path);
  DIR* folder = ::opendir(path.c_str());
  if (folder == nullptr) throw Failure("cannot read the folder", path, errno);
  std::vector<FolderEntry> entries;
  errno = 0;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") entries.push_back(FolderEntry{name, {}});
    // readdir returns null both at the end and on failure, and only errno tells them apart, so it
    // is cleared again after work that may have set it.
    errno = 0;
  }
  const int error = errno;
  ::closedir(folder);
  if (error != 0) throw Failure("cannot read the folder", path, error);
  for (FolderEntry& entry : entries) {
    struct stat info;
    if (::lstat((path + "/" + entry.name).c_str(), &info) != 0) continue;
    entry.kind = S_ISLNK(info.st_mode) ? FileKind::kLink : KindOf(info.st_mode);
  }
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) {
              return a.name < b.name;
            });
  return entries;
}

std::string FileProblem(FileSystem& disk, const std::string& path) {
  const FileKind kind = disk.Probe(path).kind;
  return kind == FileKind::kRegular ? "" : NotRegular(kind);
}

void FileSystem::MakeFolder(const std::string& path) {
  Access(FileOperation::kMakeFolder, path);
  if (storage_->MakeFolder(path, 0755) != 0)
    throw Failure("cannot create", path, errno);
}

// Keeps `pattern` as it was for the messages and has a copy filled in. mkdtemp makes a folder only
// its owner can enter; `ordinary` gives it the mode a plain new folder would have.
std::string FileSystem::MakeUniqueFolder(const std::string& pattern,
                                         bool ordinary) {
  Access(FileOperation::kMakeFolder, pattern);
  std::string path = pattern;
  if (storage_->MakeUniqueFolder(path) != 0)
    throw Failure("cannot create", pattern, errno);
  if (ordinary) {
    // umask tells the old mask only while setting a new one, so it is put back at once. A mask of
    // 027 gives the folder 0755 & ~027 = 0750.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    storage_->ChangeMode(path, 0755 & ~mask);
  }
  return path;
}

void FileSystem::Rename(const std::string& from, const std::string& to) {
  Access(FileOperation::kRename, to);
  if (storage_->Rename(from, to, true) != 0)
    throw FileFault{
        "cannot move " + from + " to " + to + ": " + std::strerror(errno),
        errno};
}

void FileSystem::MakeFolders(const std::string& path) {
  Access(FileOperation::kMakeFolder, path);
  // Walks the path from the top: "a/b/c" tries "a", "a/b" and then, with `at` at npos, the whole
  // path. The search starts at 1 to pass over the leading slash of an absolute path.
  for (std::size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
    const std::string folder = path.substr(0, at);
    struct stat info;
    if (!folder.empty() && storage_->StatusOf(folder, info, true) != 0 &&
        storage_->MakeFolder(folder, 0755) != 0 && errno != EEXIST)
      throw FileFault{
          "cannot create the folder " + path + ": " + std::strerror(errno),
          errno};
    if (at == std::string::npos) break;
  }
  if (!IsFolder(path))
    throw FileFault{"cannot create the folder " + path + ": it is a file",
                    ENOTDIR};
}

void FileSystem::MoveWithoutReplacing(const std::string& from,
                                      const std::string& to) {
  Access(FileOperation::kRename, to);
  auto failure = [&](int error) {
    return FileFault{
        "cannot move " + from + " to " + to + ": " + std::strerror(error),
        error};
  };
  if (storage_->Rename(from, to, false) == 0) return;
  // These two errors mean that the request itself is not supported; others, such as EEXIST, are
  // the real answer.
  if (errno != EINVAL && errno != ENOSYS) throw failure(errno);
  // A file system without the no-replace rename: check, then rename.
  struct stat info;
  if (storage_->StatusOf(to, info, false) == 0)
    throw FileFault{to + " appeared while the company was made", EEXIST};
  if (storage_->Rename(from, to, true) != 0) throw failure(errno);
}

// A folder that is not empty stays as it is, since rmdir refuses it, and that refusal is not
// reported.
void FileSystem::RemoveEmptyFolder(const std::string& path) {
  Access(FileOperation::kRemove, path);
  storage_->RemoveFolder(path);
}

void FileSystem::RemoveTree(const std::string& path) {
  ++counts_[static_cast<std::size_t>(FileOperation::kRemove)];
  // Only ever clean-up after a failure: the hook is not asked, so that a
  // fault test sees the clean-up happen.
  RemoveAll(path);
}

// Looks without following links, so a link to a folder is unlinked and the folder it leads to is
// left alone. Contents go before their folder, because rmdir takes only an empty one. Failures are
// passed over, so the rest is still tried.
void FileSystem::RemoveAll(const std::string& path) {
  struct stat info;
  if (storage_->StatusOf(path, info, false) != 0) return;
  if (!S_ISDIR(info.st_mode)) {
    storage_->Unlink(path);
    return;
  }
  std::vector<std::string> names;
  if (storage_->ListFolder(path, names) == 0)
    for (const std::string& name : names) RemoveAll(path + "/" + name);
  storage_->RemoveFolder(path);
}

// Works from the current folder and needs no file at the path; on an error the path comes back as
// given.
std::string FileSystem::AbsolutePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.string();
}

}  // namespace books
