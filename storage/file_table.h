// The table of open record files, keyed by file number, over the file
// system door. Programs reach it through FileRequest; a test can look at
// what is open, count the reads and writes, and make any operation fail.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "storage/file_lock.h"
#include "storage/file_system.h"
#include "storage/journal.h"

namespace books {

// A hook that sees the record-file accesses by file number; returns true to
// make the operation fail. Text files and file tests reach it with file
// number 0 (see FileSystem::SetAccessHook for the path as well).
using FaultHook =
    std::function<bool(FileOperation, int file_number, long record_number)>;

class FileTable {
 public:
  explicit FileTable(FileSystem& disk) : disk_(disk) {}
  // A table on a door of its own, for tools and tests outside a session.
  FileTable() : own_disk_(std::make_unique<FileSystem>()), disk_(*own_disk_) {}
  ~FileTable();
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  // Opens `path` for reading and writing records of `record_length` bytes
  // under `file_number`, creating it empty if it does not exist. A number
  // that is already open is closed first.
  void Open(int file_number, const std::string& path, int record_length);
  // Opens an existing file for reading only (see
  // FileSystem::OpenRecordFileReadOnly).
  void OpenReadOnly(int file_number, const std::string& path,
                    int record_length);
  void Close(int file_number);
  void CloseAll();
  bool IsOpen(int file_number) const;

  // Reads record `record_number` (from 1) into the file's buffer. A record
  // beyond the end of the file reads as a blank record: every byte 0, so
  // numbers read 0. Returns false in that case.
  bool Read(int file_number, long record_number);
  // Writes the buffer as record `record_number`, extending the file when it
  // is beyond its end (records in between read as blank records).
  void Write(int file_number, long record_number);
  // Reads the whole file into memory at once. Until it is closed (or its
  // use byte given up, or the copy forgotten), its records are read from
  // that copy, which every Write and commit keeps up to date:
  // one system call instead of one a record, for a program that reads most
  // of a file while it alone works on it. Each record read from the copy
  // still reaches the door (counted, and faulted if the hook says so).
  void ReadAhead(int file_number);
  // Reads come from the file again (another program may change it).
  void ForgetReadAhead(int file_number);
  void Sync(int file_number);
  // Record `record_number`, or the whole file for record 0: reported to the
  // door only.
  void Lock(int file_number, long record_number);
  void Unlock(int file_number, long record_number);
  // Advisory locks on an open file (see storage/file_lock.h): false when
  // another holder kept `range` for all of `patience`. Closing the file
  // gives its locks up.
  bool Lock(int file_number, LockRange range, LockKind kind,
            std::chrono::milliseconds patience);
  void Unlock(int file_number, LockRange range);
  // Puts `program` into the note of who has the file in use (see
  // storage/file_lock.h), beside the others that hold it; or into the note
  // named after `note_file` (a record's, see RecordNoteFile).
  void NoteHolder(int file_number, const std::string& program,
                  const std::string& note_file = "");
  // Takes this process out of the note named after `note_file`.
  void ForgetHolder(int file_number, const std::string& note_file);

  // An update: from BeginUpdate on, record writes are kept in memory (and
  // reads see them) until CommitUpdate writes them all through the journal
  // at `journal_path`, or AbandonUpdate forgets them. `label` says what the
  // update is ("posting run") when a later start has to finish it. Text
  // file replacements and removals can join the update.
  void BeginUpdate(const std::string& journal_path, const std::string& label);
  // Holds every update from here on, and any record written between them,
  // together in memory as one update at `journal_path`: an update begun
  // while they are held is a part of it (its CommitUpdate keeps its
  // records in the whole, its AbandonUpdate forgets just its own), and the
  // whole is written by the CommitUpdate made outside any part, while
  // `lock_file` is held for writing. Text replacements and removals wait
  // for the whole too (HeldText reads a text as the update has it). Closing
  // every file forgets a whole not committed.
  void HoldUpdates(const std::string& journal_path, const std::string& label,
                   int lock_file);
  bool HoldsUpdates() const { return update_ && update_->held; }
  int HeldUpdateFile() const { return update_ ? update_->lock_file : 0; }
  bool InHeldPart() const { return update_ && !update_->parts.empty(); }
  // Forgets a held whole not committed (a run stopped by a fault).
  void ForgetHeldUpdates();
  bool InUpdate() const { return update_.has_value(); }
  // A text replaced and then removed in the same update is left out of it
  // (and so is the removal, when the file is not in the folder).
  void UpdateText(const std::string& path, const std::string& content);
  // The content the update under way gives `path`, if it replaces it.
  std::optional<std::string> HeldText(const std::string& path) const;
  void UpdateRemoval(const std::string& path);
  void CommitUpdate();
  void AbandonUpdate();
  // Finishes the update a program left cut short in `journal_path` (see
  // storage/journal.h), with the door's hook at each of its writes.
  Recovery FinishUnfinishedUpdate(const std::string& journal_path);

  std::vector<std::uint8_t>& Buffer(int file_number);
  int RecordLength(int file_number) const;
  const std::string& Path(int file_number) const;
  // Whole records the file holds.
  long RecordCount(int file_number) const;
  // Whether the file's path still names the open file (see
  // FileSystem::StillNamed).
  bool StillNamed(int file_number) const {
    return disk_.StillNamed(Get(file_number).file);
  }
  std::vector<int> OpenNumbers() const;
  // The number `path` is open under for reading and writing, or 0. Locks
  // belong to the open file: a program that holds a file's locks takes more
  // of them through the number it has, never through a second opening.
  int NumberOpenForWriting(const std::string& path) const;
  // Whether the file's last Read found a whole record.
  bool LastReadFound(int file_number) const {
    return Get(file_number).last_read_found;
  }

  // Installs `hook` as the door's one hook (replacing any other).
  void SetFaultHook(FaultHook hook);
  long ReadCount() const { return disk_.Count(FileOperation::kRead); }
  long WriteCount() const { return disk_.Count(FileOperation::kWrite); }
  FileSystem& Disk() const { return disk_; }

 private:
  struct OpenFile {
    RecordFile file;
    std::vector<std::uint8_t> buffer;
    bool last_read_found = true;
    bool read_ahead = false;
    std::vector<std::uint8_t> contents;  // the file, after ReadAhead
    bool holds_use = false;  // has the use byte locked (see file_lock.h)
    // Holds of the write byte: a start that judges the files holds it and
    // may finish a left update, which holds it again; only the outermost
    // end gives it up.
    int write_holds = 0;
  };
  struct Update {
    std::string journal_path;
    Journal journal;  // texts and removals; records are added at commit
    // Record images by file path, then record number.
    using Records =
        std::map<std::string, std::map<long, std::vector<std::uint8_t>>>;
    Records records;
    // Held updates (HoldUpdates): the whole as it stood when each part
    // under way began, to go back to when that part is abandoned.
    struct Part {
      Records records;
      std::size_t entries = 0;
    };
    bool held = false;
    int lock_file = 0;
    std::vector<Part> parts;
  };
  // Gives up the use byte and takes this program out of the note of who
  // holds it; the last program to give it up removes the note.
  void GiveUpUse(OpenFile& open);
  // The door's hook at every write, sync, rename and removal of a commit or
  // a recovery: reported as writes of file number 0 on the journal.
  WritePoint WritePoints(const std::string& journal_path);
  void Keep(RecordFile file);
  // `entries` less the texts that a later removal takes away again.
  std::vector<JournalEntry> WithoutTextsRemoved(
      std::vector<JournalEntry>& entries);
  // The open file read ahead at `path`, if any.
  OpenFile* ReadAheadOf(const std::string& path);
  // Whether the copy of a file read ahead holds `bytes` as the record.
  static bool HoldsAlready(const OpenFile& open, long record_number,
                           const std::vector<std::uint8_t>& bytes);
  static void CopyInto(OpenFile& open, long record_number,
                       const std::vector<std::uint8_t>& bytes);
  OpenFile& Get(int file_number);
  const OpenFile& Get(int file_number) const;

  std::unique_ptr<FileSystem> own_disk_;
  FileSystem& disk_;
  std::map<int, OpenFile> files_;
  std::optional<Update> update_;
};

}  // namespace books
