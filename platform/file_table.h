// The table of open record files, keyed by file number. Every record access
// of the system goes through it, so that a test can look at what is open,
// count the reads and writes, and make any operation fail.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace books {

// Raised when the file system refuses an operation. Programs do not handle
// these: the session stops with the message, and nothing after the failed
// operation is written.
struct FileFault {
  std::string message;
};

enum class FileOperation { kOpen, kRead, kWrite, kClose };

// Returns true to make the operation fail (as the disk would).
using FaultHook =
    std::function<bool(FileOperation, int file_number, long record_number)>;

class FileTable {
 public:
  FileTable() = default;
  ~FileTable();
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  // Opens `path` for reading and writing records of `record_length` bytes
  // under `file_number`, creating it empty if it does not exist. A number
  // that is already open is closed first.
  void Open(int file_number, const std::string& path, int record_length);
  void Close(int file_number);
  void CloseAll();
  bool IsOpen(int file_number) const;

  // Reads record n (from 1) into the file's buffer. A record beyond the end
  // of the file reads as a blank record: every byte 0, so numbers read 0.
  // Returns false in that case.
  bool Read(int file_number, long record_number);
  // Writes the buffer as record n, extending the file when n is beyond its
  // end (records in between read as blank records).
  void Write(int file_number, long record_number);
  // Reads the whole file into memory at once. Until it is closed, its
  // records are read from that copy, which every Write keeps up to date:
  // one system call instead of one a record, for a program that reads most
  // of a file while it alone works on it.
  void ReadAhead(int file_number);

  std::vector<std::uint8_t>& Buffer(int file_number);
  int RecordLength(int file_number) const;
  const std::string& Path(int file_number) const;
  // Whole records the file holds.
  long RecordCount(int file_number) const;
  std::vector<int> OpenNumbers() const;
  // Whether the file's last Read found a whole record.
  bool LastReadFound(int file_number) const {
    return Get(file_number).last_read_found;
  }

  void SetFaultHook(FaultHook hook) { fault_hook_ = std::move(hook); }
  long ReadCount() const { return reads_; }
  long WriteCount() const { return writes_; }

 private:
  struct OpenFile {
    int fd = -1;
    std::string path;
    int record_length = 0;
    std::vector<std::uint8_t> buffer;
    bool last_read_found = true;
    bool read_ahead = false;
    std::vector<std::uint8_t> contents;  // the file, after ReadAhead
  };
  static std::size_t ReadAt(const OpenFile& file, std::uint8_t* to,
                            std::size_t size, off_t offset);
  OpenFile& Get(int file_number);
  const OpenFile& Get(int file_number) const;
  void MaybeFault(FileOperation op, int file_number, long record_number);

  std::map<int, OpenFile> files_;
  FaultHook fault_hook_;
  long reads_ = 0;
  long writes_ = 0;
};

}  // namespace books
