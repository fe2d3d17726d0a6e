// A file held against writers while a program that changes nothing reads
// it (`acct check`, `acct export`): a shared lock on its write byte, which
// every commit and recovery takes alone, so that the reader never sees an
// update half-way. The file is opened for reading only and no note of the
// holder is written: the reader writes nothing.
#pragma once

#include <chrono>
#include <string>

#include "storage/file_table.h"

namespace books {

// The exit status of a reader kept out: another program kept the file
// being written all the time it waited.
inline constexpr int kExitFilesBusy = 6;

class ReadingHold {
 public:
  // Holds `path` under `number` of `files`, waiting at most `patience`. A
  // name that is not a regular file, or cannot be opened, is not held:
  // there is nothing to write in it, and the reader's own judgement of it
  // says what it is. `nothing_done` ends the words of a reader kept out
  // ("nothing has been checked").
  ReadingHold(FileTable& files, int number, const std::string& path,
              int record_length, std::chrono::milliseconds patience,
              const std::string& nothing_done);
  ~ReadingHold();
  ReadingHold(const ReadingHold&) = delete;
  ReadingHold& operator=(const ReadingHold&) = delete;

  // Empty when held (or not to be held); otherwise why the file could not
  // be read: that it is being written, how long the reader waited, that
  // nothing was done, and who has the file in use.
  const std::string& Busy() const { return busy_; }

 private:
  FileTable& files_;
  int number_;
  std::string busy_;
};

}  // namespace books
