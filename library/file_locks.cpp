#include "library/file_locks.h"

namespace books {
namespace {

// A write is held for a moment and carries no note (`note_file` empty);
// the use of a file and a record being changed do.
std::string InUse(const std::string& what_is_held, const std::string& how,
                  const std::string& note_file) {
  const std::string note = note_file.empty() ? "" : ReadLockNote(note_file);
  return what_is_held + "\nis " + how + " by " +
         (note.empty() ? std::string("another program") : note) +
         ".\nNothing has been changed.";
}

std::string TheFile(Context& context, int file_number) {
  return "The file " + context.platform.files.Path(file_number);
}

std::string Take(Context& context, int file_number, LockRange range,
                 LockKind kind, const std::string& what_is_held,
                 const std::string& how, const std::string& note_file) {
  FileTable& files = context.platform.files;
  if (!files.Lock(file_number, range, kind, kLockPatience))
    return InUse(what_is_held, how, note_file);
  if (!note_file.empty())
    files.NoteHolder(file_number, context.program_name, note_file);
  return "";
}

}  // namespace

std::string TakeFile(Context& context, int file_number, LockKind kind) {
  const std::string& path = context.platform.files.Path(file_number);
  return Take(context, file_number, kUseRange, kind,
              TheFile(context, file_number),
              kind == LockKind::kAlone ? "in use" : "held alone", path);
}

void GiveUpFile(Context& context, int file_number) {
  if (context.platform.files.IsOpen(file_number))
    context.platform.files.Unlock(file_number, kUseRange);
}

std::string HoldForWriting(Context& context, int file_number) {
  return Take(context, file_number, kWriteRange, LockKind::kAlone,
              TheFile(context, file_number), "being written", "");
}

void EndWriting(Context& context, int file_number) {
  if (context.platform.files.IsOpen(file_number))
    context.platform.files.Unlock(file_number, kWriteRange);
}

std::string LockRecord(Context& context, int file_number, long record_number) {
  FileTable& files = context.platform.files;
  const std::string& path = files.Path(file_number);
  return Take(
      context, file_number,
      RecordRange(record_number, files.RecordLength(file_number)),
      LockKind::kAlone,
      "Record " + std::to_string(record_number) + " of the file " + path,
      "being changed", RecordNoteFile(path, record_number));
}

void UnlockRecord(Context& context, int file_number, long record_number) {
  FileTable& files = context.platform.files;
  if (!files.IsOpen(file_number)) return;
  // The note goes first: once the lock is given up the next holder's note
  // may stand there.
  files.ForgetHolder(file_number,
                     RecordNoteFile(files.Path(file_number), record_number));
  files.Unlock(file_number,
               RecordRange(record_number, files.RecordLength(file_number)));
}

}  // namespace books
