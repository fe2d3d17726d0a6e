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

#include "storage/file_storage.h"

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
bool LockWithin(FileStorage& storage, int fd, LockRange range, LockKind kind,
                std::chrono::milliseconds patience);
void Unlock(FileStorage& storage, int fd, LockRange range);
// The same on the real files.
bool LockWithin(int fd, LockRange range, LockKind kind,
                std::chrono::milliseconds patience);
void Unlock(int fd, LockRange range);

// The byte a program holds alone for the moment it changes the note below,
// so that two programs taking a file together both stay in it.
inline constexpr LockRange kNoteRange{kWholeFileByte + 2, 1};

// The note beside a file in use that says who has it and since when, one
// line for each program that holds it ("LGPOST since 24.12.26 10:31:05,
// process 4242"). It is only a note: the lock itself is what counts. A line
// left by a program that ended without giving the file up is dropped by
// the next program that reads or changes the note (when that process is
// gone from this machine).
std::string LockNotePath(const std::string& file_path);
// Adds this process's line to the note of the file open on `fd`, replacing
// one it had. Each of these is done through `storage`, or on the real
// files without it.
void AddToLockNote(FileStorage& storage, int fd, const std::string& file_path,
                   const std::string& program);
void AddToLockNote(int fd, const std::string& file_path,
                   const std::string& program);
// Takes this process's line out of the note; a note left with no line goes.
void RemoveFromLockNote(FileStorage& storage, int fd,
                        const std::string& file_path);
void RemoveFromLockNote(int fd, const std::string& file_path);
// The name after which the note of who changes record `record_number` is
// called: FILE.5 for record 5, so its note is FILE.5.LCK.
std::string RecordNoteFile(const std::string& file_path, long record_number);
// Removes the note whole: for the last holder to give the file up.
void RemoveLockNote(FileStorage& storage, const std::string& file_path);
void RemoveLockNote(const std::string& file_path);
// A new content being written beside its file (NAME.new) is held, while
// its writer has it open, by a lock on the whole of it: so that a program
// that finds one can tell what a live writer is making from what a
// stopped one left. Never fails: a file system without locks just leaves
// the temporary unheld.
void HoldWhileWritten(FileStorage& storage, int fd);
// Removes, from the folder of `file_path`, what programs that are no longer
// running left there: the temporaries of their lock notes
// (NAME.LCK.<process>, of a process gone from this machine) and the new
// contents they never renamed into place (NAME.new that no one holds; a
// pending journal, NAME.JNL.new, is the recovery's). Called as the file's
// use lock is taken; never raises.
void RemoveLeftovers(FileStorage& storage, const std::string& file_path);

// The holders the note names, joined by " and ", or empty when there is
// no note.
std::string ReadLockNote(FileStorage& storage, const std::string& file_path);
std::string ReadLockNote(const std::string& file_path);

}  // namespace books
