/*
 * Turns a request code into a call on the session's file table or on the lock helpers, one code
 * per call. A code that matches no branch falls through without effect.
 */
#include "library/file_request.h"

#include "library/file_locks.h"
#include "library/report.h"

namespace books {

void FileRequest(Context& context, std::string_view code, int file_number,
                 std::string_view file_name, int record_length,
                 long record_number) {
  FileTable& files = context.platform.files;
  if (code == "O") {
    files.Open(file_number, std::string(file_name), record_length);
  } else if (code == "C") {
    files.Close(file_number);
  } else if (code == "R") {
    files.Read(file_number, record_number);
  } else if (code == "W") {
    // Text printed so far is delivered before the record is written; should that throw, the write
    // is not made.
    DeliverPrinted(context);
    files.Write(file_number, record_number);
  } else if (code == "LF" || code == "LR") {
    const Outcome<void> taken =
        code == "LF" ? TakeFile(context, file_number, LockKind::kShared)
                     : LockRecord(context, file_number, record_number);
    // The lock helpers return a refusal, which callers could overlook; thrown, it stops them from
    // going on without the lock.
    if (!taken.ok()) throw FileInUse{taken.reason()};
  } else if (code == "UF") {
    // Both unlock codes do nothing once the number is closed.
    GiveUpFile(context, file_number);
  } else if (code == "UR") {
    UnlockRecord(context, file_number, record_number);
  }
}

std::vector<std::uint8_t>& FileBuffer(Context& context, int file_number) {
  return context.platform.files.Buffer(file_number);
}

bool LastReadFound(Context& context, int file_number) {
  return context.platform.files.LastReadFound(file_number);
}

}  // namespace books
