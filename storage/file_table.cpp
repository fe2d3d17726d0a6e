/*
 * Keeps record files open under file numbers and sends each read and write either to the disk or
 * to an update held in memory. Open puts a file in the table with a buffer one record long; Read
 * fills that buffer and Write takes its bytes from it. While an update is under way, writes
 * collect by path and record number, and reads look there before the disk. CommitUpdate turns them
 * into one journal, has it applied, then refreshes any in-memory copies of the files. Locks on the
 * use and write bytes belong to the table entry, so closing a file has to give them up.
 */
#include "storage/file_table.h"

#include <algorithm>

namespace books {

FileTable::~FileTable() { CloseAll(); }

void FileTable::Open(int file_number, const std::string& path,
                     int record_length) {
  // The old file must be closed before Keep runs: Keep overwrites the table entry, which would
  // lose the descriptor and any use byte still held.
  if (IsOpen(file_number)) Close(file_number);
  Keep(disk_.OpenRecordFile(path, record_length, file_number));
}

void FileTable::OpenReadOnly(int file_number, const std::string& path,
                             int record_length) {
  if (IsOpen(file_number)) Close(file_number);
  Keep(disk_.OpenRecordFileReadOnly(path, record_length, file_number));
}

// The buffer starts as one record of zeros, so a Write made before any Read writes a blank record
// unless the caller fills the buffer first.
void FileTable::Keep(RecordFile file) {
  OpenFile open;
  open.buffer.assign(static_cast<std::size_t>(file.record_length), 0);
  const int number = file.file_number;
  open.file = std::move(file);
  files_[number] = std::move(open);
}

// An unknown number is ignored. Records pending in an update are keyed by path, not number, so
// closing the file leaves them in the update.
void FileTable::Close(int file_number) {
  auto it = files_.find(file_number);
  if (it == files_.end()) return;
  // This must come before the close, because the lock calls and the note need a live descriptor.
  GiveUpUse(it->second);
  disk_.CloseRecordFile(it->second.file);
  files_.erase(it);
}

void FileTable::CloseAll() {
  // Only a held whole is dropped here; a plain update begun with BeginUpdate stays under way.
  ForgetHeldUpdates();
  for (auto& [number, open] : files_) {
    GiveUpUse(open);
    disk_.CloseRecordFile(open.file);
  }
  files_.clear();
}

bool FileTable::IsOpen(int file_number) const {
  return files_.count(file_number) != 0;
}

// Throws FileFault for a number that is not open. The reference points into a std::map, so opening
// or closing other numbers does not disturb it, but closing this one ends it.
FileTable::OpenFile& FileTable::Get(int file_number) {
  auto it = files_.find(file_number);
  if (it == files_.end()) {
    throw FileFault{"file number " + std::to_string(file_number) +
                    " is not open"};
  }
  return it->second;
}

const FileTable::OpenFile& FileTable::Get(int file_number) const {
  auto it = files_.find(file_number);
  if (it == files_.end()) {
    throw FileFault{"file number " + std::to_string(file_number) +
                    " is not open"};
  }
  return it->second;
}

bool FileTable::Read(int file_number, long record_number) {
  OpenFile& open = Get(file_number);
  // The lookup goes by path, so a record written under one number is also seen through another
  // number open on the same path.
  if (update_) {
    const auto file = update_->records.find(open.file.path);
    if (file != update_->records.end()) {
      const auto pending = file->second.find(record_number);
      if (pending != file->second.end()) {
        // A record served from the update is still reported, so it is counted and the hook can
        // fail it like a disk read.
        disk_.Report(FileOperation::kRead, open.file.path, file_number,
                     record_number);
        open.buffer = pending->second;
        open.last_read_found = true;
        return true;
      }
    }
  }
  open.last_read_found =
      open.read_ahead ? disk_.ReadRecordFromCopy(open.file, record_number,
                                                 open.contents, open.buffer)
                      : disk_.ReadRecord(open.file, record_number, open.buffer);
  return open.last_read_found;
}

void FileTable::Write(int file_number, long record_number) {
  OpenFile& open = Get(file_number);
  if (update_) {
    // The number is checked now because the disk will not see this record until the commit.
    if (record_number < 1)
      throw FileFault{"bad record number " + std::to_string(record_number) +
                      " in " + open.file.path};
    disk_.Report(FileOperation::kWrite, open.file.path, file_number,
                 record_number);
    // A second write of the same record replaces the first, so the commit holds only the last
    // image. The read-ahead copy stays as it is until then.
    update_->records[open.file.path][record_number] = open.buffer;
    return;
  }
  disk_.WriteRecord(open.file, record_number, open.buffer);
  if (open.read_ahead) CopyInto(open, record_number, open.buffer);
}

void FileTable::ReadAhead(int file_number) {
  OpenFile& open = Get(file_number);
  // Memory not yet written costs nothing: the room spares the copy a move
  // (and the touching of every page of it again) when records are added.
  constexpr std::size_t kRoom = 1 << 20;
  open.contents = disk_.ReadAllRecords(open.file, kRoom);
  open.read_ahead = true;
}

void FileTable::ForgetReadAhead(int file_number) {
  // Called on the way out of a fault too: a file closed meanwhile has
  // nothing left to forget.
  auto it = files_.find(file_number);
  if (it == files_.end()) return;
  it->second.read_ahead = false;
  // Swapping with an empty vector releases the memory; clear() would keep the capacity.
  std::vector<std::uint8_t>().swap(it->second.contents);
}

void FileTable::Sync(int file_number) {
  disk_.SyncRecordFile(Get(file_number).file);
}

void FileTable::Lock(int file_number, long record_number) {
  disk_.LockRecord(Get(file_number).file, record_number);
}

void FileTable::Unlock(int file_number, long record_number) {
  disk_.UnlockRecord(Get(file_number).file, record_number);
}

std::vector<std::uint8_t>& FileTable::Buffer(int file_number) {
  return Get(file_number).buffer;
}

int FileTable::RecordLength(int file_number) const {
  return Get(file_number).file.record_length;
}

const std::string& FileTable::Path(int file_number) const {
  return Get(file_number).file.path;
}

long FileTable::RecordCount(int file_number) const {
  const OpenFile& open = Get(file_number);
  long count = disk_.RecordCount(open.file);
  if (update_) {
    // Records the update will add beyond the end count as held.
    const auto file = update_->records.find(open.file.path);
    // The inner map is ordered by record number, so its last key is the highest pending record: a
    // file of 10 records with record 12 pending counts as 12.
    if (file != update_->records.end() && !file->second.empty())
      count = std::max(count, file->second.rbegin()->first);
  }
  return count;
}

bool FileTable::Lock(int file_number, LockRange range, LockKind kind,
                     std::chrono::milliseconds patience) {
  OpenFile& open = Get(file_number);
  // The door is told 0 (the whole file) for the use byte and 1 for any other range; this reports
  // the attempt, and LockWithin below takes the actual lock.
  disk_.LockRecord(open.file, range.start == kUseRange.start ? 0 : 1);
  const bool write_byte = range.start == kWriteRange.start;
  // A nested hold of the write byte is only counted. Two Locks make write_holds 2; the first
  // Unlock lowers it to 1 and the second releases the byte.
  if (write_byte && open.write_holds > 0) {
    ++open.write_holds;
    return true;
  }
  if (!LockWithin(disk_.Storage(), open.file.descriptor, range, kind, patience))
    return false;
  if (range.start == kUseRange.start) {
    // Set only once the lock is granted, since GiveUpUse does nothing without it.
    open.holds_use = true;
    RemoveLeftovers(disk_.Storage(), open.file.path);
  }
  if (write_byte) open.write_holds = 1;
  return true;
}

void FileTable::Unlock(int file_number, LockRange range) {
  OpenFile& open = Get(file_number);
  if (range.start == kUseRange.start) {
    GiveUpUse(open);
    return;
  }
  if (range.start == kWriteRange.start) {
    if (open.write_holds > 1) {
      --open.write_holds;
      return;
    }
    open.write_holds = 0;
  }
  books::Unlock(disk_.Storage(), open.file.descriptor, range);
}

void FileTable::GiveUpUse(OpenFile& open) {
  // Makes a repeated call harmless: Close after an explicit Unlock of the use byte finds nothing
  // left to do.
  if (!open.holds_use) return;
  open.holds_use = false;
  // A copy read while the file was held may be out of date once others
  // can write it.
  open.read_ahead = false;
  std::vector<std::uint8_t>().swap(open.contents);
  // Alone on the use byte means nobody else holds the file: the note has
  // no holder left to describe.
  FileStorage& storage = disk_.Storage();
  // The zero patience means this only tries to become sole holder. The byte is unlocked last,
  // after the note has been changed.
  if (LockWithin(storage, open.file.descriptor, kUseRange, LockKind::kAlone,
                 std::chrono::milliseconds(0)))
    RemoveLockNote(storage, open.file.path);
  else
    RemoveFromLockNote(storage, open.file.descriptor, open.file.path);
  books::Unlock(storage, open.file.descriptor, kUseRange);
}

void FileTable::NoteHolder(int file_number, const std::string& program,
                           const std::string& note_file) {
  const OpenFile& open = Get(file_number);
  AddToLockNote(disk_.Storage(), open.file.descriptor,
                note_file.empty() ? open.file.path : note_file, program);
}

void FileTable::ForgetHolder(int file_number, const std::string& note_file) {
  RemoveFromLockNote(disk_.Storage(), Get(file_number).file.descriptor,
                     note_file);
}

WritePoint FileTable::WritePoints(const std::string& journal_path) {
  // The path is captured by value so the callback can outlive the argument, but it also captures
  // this table and must not outlive that.
  return [this, journal_path] {
    disk_.Report(FileOperation::kWrite, journal_path);
  };
}

Recovery FileTable::FinishUnfinishedUpdate(const std::string& journal_path) {
  return books::FinishUnfinishedUpdate(disk_, journal_path,
                                       WritePoints(journal_path));
}

void FileTable::BeginUpdate(const std::string& journal_path,
                            const std::string& label) {
  // Beginning inside a held update with the same journal path opens a part: it saves a full copy
  // of the records, since later writes may overwrite them, but just the count of entries, since
  // those are only appended. The label is not used for a part.
  if (update_ && update_->held && update_->journal_path == journal_path) {
    update_->parts.push_back(
        Update::Part{update_->records, update_->journal.entries.size()});
    return;
  }
  if (update_) throw FileFault{"an update is already under way"};
  // Assigned rather than emplaced: clang takes Update, whose members have
  // initializers, as not default-constructible where FileTable declares
  // the optional.
  update_ = Update{};
  update_->journal_path = journal_path;
  update_->journal.label = label;
}

void FileTable::HoldUpdates(const std::string& journal_path,
                            const std::string& label, int lock_file) {
  BeginUpdate(journal_path, label);
  update_->held = true;
  update_->lock_file = lock_file;
}

// An update that is not held is left alone.
void FileTable::ForgetHeldUpdates() {
  if (HoldsUpdates()) update_.reset();
}

// With a part open, only the innermost one is undone: if 3 entries stood when it began and there
// are 5 now, the last 2 are cut off and the saved records come back. Otherwise the whole update
// goes, and calling with none under way does nothing.
void FileTable::AbandonUpdate() {
  if (!update_ || update_->parts.empty()) {
    update_.reset();
    return;
  }
  Update::Part& part = update_->parts.back();
  update_->records = std::move(part.records);
  update_->journal.entries.resize(part.entries);
  update_->parts.pop_back();
}

void FileTable::UpdateText(const std::string& path,
                           const std::string& content) {
  if (!update_) throw FileFault{"no update is under way"};
  // The record number is 0 because the journal reader rejects a text or removal that carries one.
  update_->journal.entries.push_back(
      JournalEntry{JournalEntry::Kind::kText, path, 0,
                   std::vector<std::uint8_t>(content.begin(), content.end())});
}

void FileTable::UpdateRemoval(const std::string& path) {
  if (!update_) throw FileFault{"no update is under way"};
  update_->journal.entries.push_back(
      JournalEntry{JournalEntry::Kind::kRemove, path, 0, {}});
}

void FileTable::CommitUpdate() {
  if (!update_) throw FileFault{"no update is under way"};
  // Committing a part writes nothing; it drops the saved state, so the part's changes now belong
  // to what encloses it.
  if (!update_->parts.empty()) {
    update_->parts.pop_back();
    return;
  }
  // The update is taken out of the table before anything is written, so if the commit throws, no
  // update remains under way.
  Update update = std::move(*update_);
  update_.reset();
  Journal journal;
  journal.label = update.journal.label;
  // A large run writes tens of thousands of records: room for them all at
  // once, and each record's bytes moved, not copied, into its entry.
  std::size_t written = update.journal.entries.size();
  for (const auto& [path, records] : update.records) written += records.size();
  journal.entries.reserve(written);
  // The maps yield records by path and then by ascending number, which lets the journal write
  // neighbours such as 4, 5 and 6 of one file in a single call.
  for (auto& [path, records] : update.records) {
    OpenFile* copy = ReadAheadOf(path);
    for (auto& [number, bytes] : records) {
      // A record written back as its file holds it already changes
      // nothing: a run that puts the ledger back writes only what differs.
      if (copy != nullptr && HoldsAlready(*copy, number, bytes)) continue;
      journal.entries.push_back(JournalEntry{JournalEntry::Kind::kRecord, path,
                                             number, std::move(bytes)});
    }
  }
  for (JournalEntry& entry : WithoutTextsRemoved(update.journal.entries))
    journal.entries.push_back(std::move(entry));
  // When every record matched its copy and no text or removal is left, no journal is created.
  if (journal.entries.empty()) return;
  CommitJournal(disk_, update.journal_path, journal,
                WritePoints(update.journal_path));
  // The records reached the files through descriptors of their own: a
  // file read ahead keeps what its file now holds.
  for (const JournalEntry& entry : journal.entries) {
    if (entry.kind != JournalEntry::Kind::kRecord) continue;
    for (auto& [number, open] : files_)
      if (open.read_ahead && open.file.path == entry.path)
        CopyInto(open, entry.record_number, entry.data);
  }
}

// Moves the entries out of the argument, keeping their order. Only texts before a removal are
// dropped, so a text written after it survives.
std::vector<JournalEntry> FileTable::WithoutTextsRemoved(
    std::vector<JournalEntry>& entries) {
  std::vector<JournalEntry> kept;
  for (JournalEntry& entry : entries) {
    if (entry.kind != JournalEntry::Kind::kRemove) {
      kept.push_back(std::move(entry));
      continue;
    }
    const auto before = kept.size();
    std::erase_if(kept, [&](const JournalEntry& earlier) {
      return earlier.kind == JournalEntry::Kind::kText &&
             earlier.path == entry.path;
    });
    // A file written only inside the update and removed in it again never
    // reaches the folder at all.
    if (kept.size() != before && !disk_.IsRegularFile(entry.path)) continue;
    kept.push_back(std::move(entry));
  }
  return kept;
}

std::optional<std::string> FileTable::HeldText(const std::string& path) const {
  if (!update_) return std::nullopt;
  const std::vector<JournalEntry>& entries = update_->journal.entries;
  // Searched from the newest entry, so the last change wins. A path last removed gives nullopt,
  // the same as one the update never touched.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (it->path != path) continue;
    if (it->kind != JournalEntry::Kind::kText) return std::nullopt;
    return std::string(it->data.begin(), it->data.end());
  }
  return std::nullopt;
}

FileTable::OpenFile* FileTable::ReadAheadOf(const std::string& path) {
  for (auto& [number, open] : files_)
    if (open.read_ahead && open.file.path == path) return &open;
  return nullptr;
}

bool FileTable::HoldsAlready(const OpenFile& open, long record_number,
                             const std::vector<std::uint8_t>& bytes) {
  // Records count from 1: record 3 of length 128 starts at byte 256 and needs 384 bytes in the
  // copy. A record past the end of the copy is not held already, so the commit writes it.
  const auto start = static_cast<std::size_t>(record_number - 1) *
                     static_cast<std::size_t>(open.file.record_length);
  return start + bytes.size() <= open.contents.size() &&
         std::equal(bytes.begin(), bytes.end(),
                    open.contents.begin() + static_cast<long>(start));
}

void FileTable::CopyInto(OpenFile& open, long record_number,
                         const std::vector<std::uint8_t>& bytes) {
  const auto start = static_cast<std::size_t>(record_number - 1) *
                     static_cast<std::size_t>(open.file.record_length);
  // Growing with zeros makes any skipped records read as blank, as they would from the file.
  if (open.contents.size() < start + bytes.size())
    open.contents.resize(start + bytes.size(), 0);
  std::copy(bytes.begin(), bytes.end(),
            open.contents.begin() + static_cast<long>(start));
}

std::vector<int> FileTable::OpenNumbers() const {
  std::vector<int> numbers;
  for (const auto& [number, open] : files_) numbers.push_back(number);
  return numbers;
}

// With several matches the lowest number is returned, since the map is walked in order.
int FileTable::NumberOpenForWriting(const std::string& path) const {
  for (const auto& [number, open] : files_)
    if (!open.file.read_only && open.file.path == path) return number;
  return 0;
}

void FileTable::SetFaultHook(FaultHook hook) {
  // An empty hook is cleared at the door instead of wrapped, because calling an empty
  // std::function throws.
  if (!hook) {
    disk_.SetAccessHook(nullptr);
    return;
  }
  disk_.SetAccessHook([hook = std::move(hook)](const FileAccess& access) {
    return hook(access.operation, access.file_number, access.record_number);
  });
}

}  // namespace books
