/*
 * Keeps open record files under their numbers, each with a one-record buffer that callers share
 * with Read and Write. Both ways of opening hand the disk's RecordFile to Keep; calls that need an
 * open file then find it through Get, which throws FileFault for an unknown number. After
 * ReadAhead a file also has a copy in memory, which serves its reads and is updated by Write.
 */
#include "platform/file_table.h"

#include <algorithm>

namespace books {

FileTable::~FileTable() { CloseAll(); }

void FileTable::Open(int file_number, const std::string& path,
                     int record_length) {
  // Keep overwrites the entry, so the old file must go through CloseRecordFile first. If the new
  // open then throws, the number stays closed.
  if (IsOpen(file_number)) Close(file_number);
  Keep(disk_.OpenRecordFile(path, record_length, file_number));
}

void FileTable::OpenReadOnly(int file_number, const std::string& path,
                             int record_length) {
  if (IsOpen(file_number)) Close(file_number);
  Keep(disk_.OpenRecordFileReadOnly(path, record_length, file_number));
}

void FileTable::Keep(RecordFile file) {
  OpenFile open;
  open.buffer.assign(static_cast<std::size_t>(file.record_length), 0);
  const int number = file.file_number;
  open.file = std::move(file);
  // Replaces the whole entry, so a reopened file starts with a zeroed buffer and without
  // read-ahead.
  files_[number] = std::move(open);
}

void FileTable::Close(int file_number) {
  auto it = files_.find(file_number);
  // Closing a number that is not open does nothing, unlike the calls that use Get.
  if (it == files_.end()) return;
  disk_.CloseRecordFile(it->second.file);
  files_.erase(it);
}

void FileTable::CloseAll() {
  for (auto& [number, open] : files_) disk_.CloseRecordFile(open.file);
  files_.clear();
}

bool FileTable::IsOpen(int file_number) const {
  return files_.count(file_number) != 0;
}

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
  open.last_read_found =
      open.read_ahead ? disk_.ReadRecordFromCopy(open.file, record_number,
                                                 open.contents, open.buffer)
                      : disk_.ReadRecord(open.file, record_number, open.buffer);
  return open.last_read_found;
}

void FileTable::Write(int file_number, long record_number) {
  OpenFile& open = Get(file_number);
  // The disk comes first: if this throws, the copy still holds the old record.
  disk_.WriteRecord(open.file, record_number, open.buffer);
  if (!open.read_ahead) return;
  // Records count from 1: with 100-byte records, record 5 starts at byte 400.
  const auto start = static_cast<std::size_t>(record_number - 1) *
                     static_cast<std::size_t>(open.file.record_length);
  // Zeros fill any gap, so skipped records read as blank from the copy too. If it held 200 bytes,
  // writing record 5 grows it to 500 and leaves bytes 200 to 399 zero.
  if (open.contents.size() < start + open.buffer.size())
    open.contents.resize(start + open.buffer.size(), 0);
  std::copy(open.buffer.begin(), open.buffer.end(),
            open.contents.begin() + static_cast<long>(start));
}

void FileTable::ReadAhead(int file_number) {
  OpenFile& open = Get(file_number);
  // The flag is set only after the copy is complete; if reading throws, records still come from
  // the disk.
  open.contents = disk_.ReadAllRecords(open.file);
  open.read_ahead = true;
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

// The reference stays good until the number is closed or opened again, which destroys the entry.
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
  return disk_.RecordCount(Get(file_number).file);
}

std::vector<int> FileTable::OpenNumbers() const {
  std::vector<int> numbers;
  for (const auto& [number, open] : files_) numbers.push_back(number);
  return numbers;
}

void FileTable::SetFaultHook(FaultHook hook) {
  // An empty hook must not be wrapped: the lambda would count as set, and calling the empty
  // function inside it would throw.
  if (!hook) {
    disk_.SetAccessHook(nullptr);
    return;
  }
  disk_.SetAccessHook([hook = std::move(hook)](const FileAccess& access) {
    return hook(access.operation, access.file_number, access.record_number);
  });
}

}  // namespace books
