#include "platform/file_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace books {

namespace {

std::string Describe(const char* what, const std::string& path, int error) {
  return std::string(what) + " " + path + ": " + std::strerror(error);
}

}  // namespace

// Reads up to `size` bytes from `offset`; fewer only at the end of the
// file.
std::size_t FileTable::ReadAt(const OpenFile& file, std::uint8_t* to,
                              std::size_t size, off_t offset) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::pread(file.fd, to + done, size - done,
                        offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw FileFault{Describe("cannot read", file.path, errno)};
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

FileTable::~FileTable() { CloseAll(); }

void FileTable::MaybeFault(FileOperation op, int file_number,
                           long record_number) {
  if (fault_hook_ && fault_hook_(op, file_number, record_number)) {
    static const char* const kNames[] = {"open", "read", "write", "close"};
    throw FileFault{std::string("cannot ") + kNames[static_cast<int>(op)] +
                    " file number " + std::to_string(file_number) +
                    (record_number > 0
                         ? " record " + std::to_string(record_number)
                         : std::string()) +
                    ": input/output error"};
  }
}

void FileTable::Open(int file_number, const std::string& path,
                     int record_length) {
  if (IsOpen(file_number)) Close(file_number);
  MaybeFault(FileOperation::kOpen, file_number, 0);
  if (record_length <= 0) {
    throw FileFault{"cannot open " + path + ": no record length"};
  }
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) throw FileFault{Describe("cannot open", path, errno)};
  OpenFile file;
  file.fd = fd;
  file.path = path;
  file.record_length = record_length;
  file.buffer.assign(static_cast<std::size_t>(record_length), 0);
  files_[file_number] = std::move(file);
}

void FileTable::Close(int file_number) {
  auto it = files_.find(file_number);
  if (it == files_.end()) return;
  ::close(it->second.fd);
  files_.erase(it);
}

void FileTable::CloseAll() {
  for (auto& [number, file] : files_) ::close(file.fd);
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
  OpenFile& file = Get(file_number);
  if (record_number < 1) {
    throw FileFault{"bad record number " + std::to_string(record_number) +
                    " in " + file.path};
  }
  MaybeFault(FileOperation::kRead, file_number, record_number);
  ++reads_;
  std::fill(file.buffer.begin(), file.buffer.end(), 0);
  off_t offset = static_cast<off_t>(record_number - 1) * file.record_length;
  std::size_t done = 0;
  if (file.read_ahead) {
    const auto start = static_cast<std::size_t>(offset);
    if (start < file.contents.size()) {
      done = std::min(file.buffer.size(), file.contents.size() - start);
      std::copy_n(file.contents.begin() + static_cast<long>(start), done,
                  file.buffer.begin());
    }
  } else {
    done = ReadAt(file, file.buffer.data(), file.buffer.size(), offset);
  }
  if (done < file.buffer.size()) {
    // A partial record at the end of the file is not a record.
    std::fill(file.buffer.begin(), file.buffer.end(), 0);
    file.last_read_found = false;
    return false;
  }
  file.last_read_found = true;
  return true;
}

void FileTable::Write(int file_number, long record_number) {
  OpenFile& file = Get(file_number);
  if (record_number < 1) {
    throw FileFault{"bad record number " + std::to_string(record_number) +
                    " in " + file.path};
  }
  MaybeFault(FileOperation::kWrite, file_number, record_number);
  ++writes_;
  off_t offset = static_cast<off_t>(record_number - 1) * file.record_length;
  std::size_t done = 0;
  while (done < file.buffer.size()) {
    ssize_t n = ::pwrite(file.fd, file.buffer.data() + done,
                         file.buffer.size() - done, offset + done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw FileFault{Describe("cannot write", file.path, errno)};
    done += static_cast<std::size_t>(n);
  }
  if (file.read_ahead) {
    const auto start = static_cast<std::size_t>(offset);
    if (file.contents.size() < start + file.buffer.size())
      file.contents.resize(start + file.buffer.size(), 0);
    std::copy(file.buffer.begin(), file.buffer.end(),
              file.contents.begin() + static_cast<long>(start));
  }
}

void FileTable::ReadAhead(int file_number) {
  OpenFile& file = Get(file_number);
  struct stat info;
  if (::fstat(file.fd, &info) != 0)
    throw FileFault{Describe("cannot examine", file.path, errno)};
  std::vector<std::uint8_t> contents(static_cast<std::size_t>(info.st_size));
  contents.resize(ReadAt(file, contents.data(), contents.size(), 0));
  file.contents = std::move(contents);
  file.read_ahead = true;
}

std::vector<std::uint8_t>& FileTable::Buffer(int file_number) {
  return Get(file_number).buffer;
}

int FileTable::RecordLength(int file_number) const {
  return Get(file_number).record_length;
}

const std::string& FileTable::Path(int file_number) const {
  return Get(file_number).path;
}

long FileTable::RecordCount(int file_number) const {
  const OpenFile& file = Get(file_number);
  struct stat info;
  if (::fstat(file.fd, &info) != 0) {
    throw FileFault{Describe("cannot examine", file.path, errno)};
  }
  return static_cast<long>(info.st_size / file.record_length);
}

std::vector<int> FileTable::OpenNumbers() const {
  std::vector<int> numbers;
  for (const auto& [number, file] : files_) numbers.push_back(number);
  return numbers;
}

}  // namespace books
