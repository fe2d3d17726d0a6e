// Advisory locks between programs on one company's files, held on byte
// ranges of an open file. They belong to the open file (open file
// description locks where the system has them), so closing the file or the
// end of the process, however it ends, gives them up: a lock is never left
// behind.
//
// Besides the records themselves, two single bytes far beyond any record
// stand for the whole file:
//   the use byte    shared by every program working on the file, taken
//                   alone by a program that must be the only one (the month
//                   end, accounts production);
//   the write byte  taken alone for the moment a program changes the file,
//                   so that two programs sharing the file write in turn.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

namespace books {

enum class LockKind { kShared, kAlone };

struct LockRange {
  off_t start = 0;
  off_t length = 0;
};

inline constexpr off_t kWholeFileByte = off_t{1} << 40;
inline constexpr LockRange kUseRange{kWholeFileByte, 1};
inline constexpr LockRange kWriteRange{kWholeFileByte + 1, 1};
inline LockRange RecordRange(long record_number, int record_length) {
  return LockRange{static_cast<off_t>(record_number - 1) * record_length,
                   record_length};
}

// How long a program tries for a lock before it says who holds it.
inline constexpr std::chrono::milliseconds kLockPatience{3000};

// Takes the lock on `fd`, trying again until `patience` has passed. False
// when another holder kept it all that time. A lock already held on the
// same open file is changed to `kind`. Throws FileFault when the system
// refuses the request itself.
bool LockWithin(int fd, LockRange range, LockKind kind,
                std::chrono::milliseconds patience);
void Unlock(int fd, LockRange range);

// The note beside a locked file that says who took it and when, one line
// ("LGMONTH since 24.12.26 10:31:05, process 4242"). It is only a note: the
// lock itself is what counts, and a note left by a program that has ended
// is simply overwritten by the next holder.
std::string LockNotePath(const std::string& file_path);
void WriteLockNote(const std::string& file_path, const std::string& program);
void RemoveLockNote(const std::string& file_path);
// The note's line, or empty when there is none.
std::string ReadLockNote(const std::string& file_path);

}  // namespace books
