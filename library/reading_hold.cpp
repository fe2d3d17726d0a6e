/*
 * Opens a regular file for reading only and takes a shared lock on its write range, waiting up to
 * the given patience. When the wait fails, busy_ gets the words for the operator; the destructor
 * closes the file number.
 */
#include "library/reading_hold.h"

#include "library/file_locks.h"
#include "storage/file_lock.h"
#include "storage/file_system.h"

namespace books {
namespace {

std::string BusyWords(const std::string& path,
                      std::chrono::milliseconds patience,
                      const std::string& nothing_done) {
  const std::string holder = ReadLockNote(path);
  return path +
         " is being written by another program and could not be read whole "
         "within " +
         PatienceText(patience) + "; " + nothing_done +
         (holder.empty() ? std::string()
                         : " (the file is in use by " + holder + ")");
}

}  // namespace

ReadingHold::ReadingHold(FileTable& files, int number, const std::string& path,
                         int record_length, std::chrono::milliseconds patience,
                         const std::string& nothing_done)
    : files_(files), number_(number) {
  // Leaving here or after a failed open keeps busy_ empty, so the caller reads on without a lock.
  if (files.Disk().Probe(path).kind != FileKind::kRegular) return;
  try {
    files.OpenReadOnly(number, path, record_length);
  } catch (const FileFault&) {
    return;
  }
  if (!LockPatiently(files, number, kWriteRange, LockKind::kShared, patience))
    busy_ = BusyWords(path, patience, nothing_done);
}

// Runs for a hold that opened nothing, too.
ReadingHold::~ReadingHold() { files_.Close(number_); }

}  // namespace books
