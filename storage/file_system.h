// The one door between the system and the disk. Every file the programs,
// the set-up and the session start touch goes through a FileSystem: record
// files (opened, read and written a record at a time), text files (read
// whole, replaced whole), file tests and the few folder operations the
// set-up needs. Nothing above the platform layer calls the operating
// system's file functions, so that one hook can count every access, and
// make any of them fail or stop the process, in a test.
//
// The door reaches the disk through a FileStorage (storage/file_storage.h):
// the real files unless a test puts a decorator or a model of the disk in
// their place. The journal and the lock notes use the same storage.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/outcome.h"
#include "storage/file_storage.h"

namespace books {

// Raised when the file system refuses an operation. Programs do not handle
// these: the session stops with the message, and nothing after the failed
// operation is written. `error` is the system's error number (0 when the
// failure was made by the fault hook or has no number).
struct FileFault {
  std::string message;
  int error = 0;
};

enum class FileOperation {
  // Record files.
  kOpen,
  kRead,
  kWrite,
  kClose,
  kSync,
  kLock,
  kUnlock,
  kReadAhead,  // a whole record file read into memory at once
  // Text files.
  kReadText,
  kWriteText,  // the new content, written beside the file before the rename
  kRename,
  kRemove,
  // Folders and file tests.
  kMakeFolder,
  kTest,
};
inline constexpr int kFileOperationCount =
    static_cast<int>(FileOperation::kTest) + 1;

// The accesses by which what is on the disk changes: a record written, the
// new content of a text file, its sync, the rename that puts it in place, a
// removal. The fault tests fail a write, or stop the process, at each.
constexpr bool IsWritePoint(FileOperation operation) {
  return operation == FileOperation::kWrite ||
         operation == FileOperation::kWriteText ||
         operation == FileOperation::kSync ||
         operation == FileOperation::kRename ||
         operation == FileOperation::kRemove;
}

// What the hook is shown of one access. `file_number` and `record_number`
// are 0 where they do not apply (text files, tests, folders).
struct FileAccess {
  FileOperation operation;
  const std::string& path;
  int file_number = 0;
  long record_number = 0;
};

// Returns true to make the access fail as the disk would; it may also stop
// the process there, to leave the files as a crash would.
using FileAccessHook = std::function<bool(const FileAccess&)>;

// An open record file: what the door needs to reach it again.
struct RecordFile {
  int descriptor = -1;
  std::string path;
  int file_number = 0;
  int record_length = 0;
  bool read_only = false;
};

enum class FileKind {
  kMissing,
  kRegular,
  kDirectory,
  kFifo,
  kDevice,
  kLink,  // only from ProbeName: Probe follows links
  kOther
};

// What is at a path (links followed) and, for a regular file, its size.
struct FileProbe {
  FileKind kind = FileKind::kMissing;
  long size = 0;
};

// One name in a folder and what it is (links not followed).
struct FolderEntry {
  std::string name;
  FileKind kind = FileKind::kMissing;
};

// A regular file's size and its first bytes.
struct FileHead {
  FileProbe probe;
  std::string bytes;  // at most the bytes asked for
};

// "a directory", "a FIFO", "a device", ... for a name that is not a
// regular file; "missing" for one that is not there.
std::string FileKindText(FileKind kind);

class FileSystem {
 public:
  // On the real files.
  FileSystem() = default;
  explicit FileSystem(FileStorage& storage) : storage_(&storage) {}
  FileSystem(const FileSystem&) = delete;
  FileSystem& operator=(const FileSystem&) = delete;

  // Record files: fixed-length records numbered from 1. Opening creates a
  // missing file empty; a name that is a FIFO, a device or a directory is
  // refused (FileFault) without waiting on it.
  RecordFile OpenRecordFile(const std::string& path, int record_length,
                            int file_number);
  // Opens an existing file for reading only: never creates it, works on a
  // file without write permission; a write to it is a fault.
  RecordFile OpenRecordFileReadOnly(const std::string& path, int record_length,
                                    int file_number);
  // Reads record `record_number` into `buffer` (of the record length). A record
  // beyond the end of the file, or cut short by it, reads as a blank record:
  // every byte 0. Returns whether a whole record was there.
  bool ReadRecord(const RecordFile& file, long record_number,
                  std::vector<std::uint8_t>& buffer);
  // Writes `buffer` as record `record_number`, extending the file when it
  // lies beyond its end (records in between read as blank records).
  void WriteRecord(const RecordFile& file, long record_number,
                   const std::vector<std::uint8_t>& buffer);
  // The whole file in one read, for FileTable::ReadAhead (reported as one
  // access with record 0), with capacity kept for `room` bytes more so that
  // records added later do not move the copy.
  std::vector<std::uint8_t> ReadAllRecords(const RecordFile& file,
                                           std::size_t room = 0);
  // Record `record_number` from `copy`, a copy of the whole file held in
  // memory, as ReadRecord would read it from the disk; counted and hooked the
  // same.
  bool ReadRecordFromCopy(const RecordFile& file, long record_number,
                          const std::vector<std::uint8_t>& copy,
                          std::vector<std::uint8_t>& buffer);
  // Makes what was written durable before anything after it is done.
  void SyncRecordFile(const RecordFile& file);
  // Record and whole-file locks (record 0). The system runs one session
  // at a time; these mark where the locks belong and are reported to the
  // hook like any other access.
  void LockRecord(const RecordFile& file, long record_number);
  void UnlockRecord(const RecordFile& file, long record_number);
  // Counted; never failed by the hook (it runs while faults unwind).
  void CloseRecordFile(RecordFile& file);
  // Whole records the file holds.
  long RecordCount(const RecordFile& file);
  // Whether the file's path still names the open file: a file replaced
  // whole (ReplaceWhole) gives its name to a new file.
  bool StillNamed(const RecordFile& file);

  // Text files. The whole content of a regular file, or nothing when it
  // is not one or cannot be read (a FIFO would hold the program up and a
  // device could run on for ever).
  std::optional<std::string> ReadWhole(const std::string& path);
  // Reads up to `max_bytes` from the start of a regular file. The file is
  // opened for reading only, without waiting, and examined through the
  // open descriptor before anything is read, so a name that turns into a
  // FIFO or a device between the look and the open is refused too. Never
  // creates anything. Refused in words: "it is missing", "it is a FIFO,
  // not a file", "it cannot be read: ...".
  Outcome<FileHead> ReadHead(const std::string& path, long max_bytes);
  // A file of input the user names on the command line (the key file): a
  // regular file, or a FIFO or pipe whose writer the user runs, read to its
  // end but never beyond `max_bytes`. Directories and devices are refused.
  // Nothing when it cannot be read.
  std::optional<std::string> ReadInput(const std::string& path, long max_bytes);
  // Replaces the file with `content`. The text goes to PATH.new, is synced
  // and then renamed over the old file (and the folder synced), so that a
  // failure leaves either the old file or the new one, never half of
  // either. PATH.new is never followed as a link: a regular file there is
  // what an interrupted write left and is replaced, anything else refused.
  void ReplaceWhole(const std::string& path, const std::string& content);
  // Writes `content` over the file in place, for an output that holds no
  // data of the books and may be a pipe or a terminal (the screen dump).
  void WriteWhole(const std::string& path, const std::string& content);
  // Adds `content` at the end of a regular file, made when missing (never
  // through a link planted at its name), and with `durable` synced before
  // it returns: for a record of lines kept beside a file, where an append
  // cut short loses only its own last line.
  void Append(const std::string& path, const std::string& content,
              bool durable);
  // A file written at its end a piece at a time and never read back (the
  // printer file), made when missing. It is opened without waiting, and a
  // name that is not a regular file (a FIFO, a device) is refused with a
  // FileFault. Close it with CloseRecordFile. Paper rather than the books,
  // it is not shown to the access hook.
  RecordFile OpenForAppending(const std::string& path);
  // Adds `content` at the end of a file opened by OpenForAppending.
  void AppendTo(const RecordFile& file, const std::string& content);
  // Deletes a file; one that is not there counts as deleted.
  void Remove(const std::string& path);
  // Makes the names of the folder holding `path` durable: a file created,
  // renamed or removed there survives a power cut only once this is done.
  // A folder that cannot be synced is a fault (FileFault), unless its file
  // system cannot sync folders at all.
  void SyncFolderOf(const std::string& path);

  // File tests. A test that cannot be answered (other than by "not there")
  // raises FileFault with the error number.
  bool Exists(const std::string& path);  // of any kind, links included
  bool IsRegularFile(const std::string& path);
  bool IsFolder(const std::string& path);
  std::optional<long> FileSize(const std::string& path);
  // Whether the two paths name one and the same existing file (through
  // links too).
  bool SameFile(const std::string& a, const std::string& b);
  // Never raises: a path that cannot be looked at probes as missing.
  FileProbe Probe(const std::string& path);
  // The name itself, a link not followed (kLink).
  FileProbe ProbeName(const std::string& path);

  // The names in a folder, "." and ".." left out, sorted by name; each
  // probed without following a link. Raises FileFault when the folder
  // cannot be read.
  std::vector<FolderEntry> ListFolder(const std::string& path);

  // Folders, for the set-up of a company.
  void MakeFolder(const std::string& path);
  // Makes a new folder named after `pattern` (ending in XXXXXX); returns
  // it. It is private to the user unless `ordinary`, when it gets the
  // permissions a folder made the ordinary way would.
  std::string MakeUniqueFolder(const std::string& pattern,
                               bool ordinary = false);
  // Makes every missing folder of `path`.
  void MakeFolders(const std::string& path);
  // Moves a file or folder to `to`, replacing what `to` names (an empty
  // folder for a folder).
  void Rename(const std::string& from, const std::string& to);
  // Moves a file or folder to `to` unless `to` exists.
  void MoveWithoutReplacing(const std::string& from, const std::string& to);
  // Removes an empty folder; quietly leaves one that is not.
  void RemoveEmptyFolder(const std::string& path);
  // Removes a file or a folder with everything in it, as the clean-up after
  // a failure: counted, never failed by the hook, never raises.
  void RemoveTree(const std::string& path);
  // `path` made absolute against the current folder.
  std::string AbsolutePath(const std::string& path);

  // Reports an access made outside the door's own functions (the writes
  // by which a journalled update reaches the files, the records an update
  // holds in memory): counted and shown to the hook like any other.
  void Report(FileOperation operation, const std::string& path,
              int file_number = 0, long record_number = 0) {
    Access(operation, path, file_number, record_number);
  }

  // What every access from here on comes down to; the door keeps it.
  void UseStorage(std::unique_ptr<FileStorage> storage) {
    storage_ = storage.get();
    own_storage_ = std::move(storage);
  }
  FileStorage& Storage() const { return *storage_; }

  void SetAccessHook(FileAccessHook hook) { hook_ = std::move(hook); }
  // Every access through this door is reported to `outer` too (counted
  // there and shown to its hook): for work done on a platform of its own
  // on behalf of a caller that holds the door, such as the set-up posting
  // the demonstration journals.
  void ReportTo(FileSystem& outer) { outer_ = &outer; }
  long Count(FileOperation operation) const {
    return counts_[static_cast<std::size_t>(operation)];
  }

 private:
  // Counts the access and lets the hook fail it.
  void Access(FileOperation operation, const std::string& path,
              int file_number = 0, long record_number = 0);

  void RemoveAll(const std::string& path);

  FileStorage* storage_ = &RealFiles();
  std::unique_ptr<FileStorage> own_storage_;
  FileAccessHook hook_;
  FileSystem* outer_ = nullptr;
  std::array<long, kFileOperationCount> counts_{};
};

// Why `path` cannot be read as a file: "it is missing", "it is a FIFO,
// not a file", ...; empty for a regular file.
std::string FileProblem(FileSystem& disk, const std::string& path);

}  // namespace books
