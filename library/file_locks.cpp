#include "library/file_locks.h"

namespace books {
namespace {

// Only the use of a file carries a note of its holder: a write is held for
// a moment, and a record's holder is the program that has the file in use.
std::string InUse(Context& context, int file_number, const std::string& what,
                  bool noted) {
  const std::string& path = context.platform.files.Path(file_number);
  const std::string note = noted ? ReadLockNote(path) : "";
  return "The file " + path + "\nis " + what + " by " +
         (note.empty() ? std::string("another program") : note) +
         ".\nNothing has been changed.";
}

std::string Take(Context& context, int file_number, LockRange range,
                 LockKind kind, const std::string& what, bool noted) {
  FileTable& files = context.platform.files;
  if (!files.Lock(file_number, range, kind, kLockPatience))
    return InUse(context, file_number, what, noted);
  if (noted) files.NoteHolder(file_number, context.program_name);
  return "";
}

}  // namespace

std::string TakeFile(Context& context, int file_number, LockKind kind) {
  return Take(context, file_number, kUseRange, kind,
              kind == LockKind::kAlone ? "in use" : "held alone", true);
}

void GiveUpFile(Context& context, int file_number) {
  if (context.platform.files.IsOpen(file_number))
    context.platform.files.Unlock(file_number, kUseRange);
}

std::string HoldForWriting(Context& context, int file_number) {
  return Take(context, file_number, kWriteRange, LockKind::kAlone,
              "being written", false);
}

void EndWriting(Context& context, int file_number) {
  if (context.platform.files.IsOpen(file_number))
    context.platform.files.Unlock(file_number, kWriteRange);
}

std::string LockRecord(Context& context, int file_number, long record_number) {
  FileTable& files = context.platform.files;
  return Take(context, file_number,
              RecordRange(record_number, files.RecordLength(file_number)),
              LockKind::kAlone, "being changed", false);
}

void UnlockRecord(Context& context, int file_number, long record_number) {
  FileTable& files = context.platform.files;
  if (files.IsOpen(file_number))
    files.Unlock(file_number,
                 RecordRange(record_number, files.RecordLength(file_number)));
}

}  // namespace books
