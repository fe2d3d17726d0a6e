#include "units/unit_table_hold.h"

#include "library/file_locks.h"
#include "library/file_request.h"

namespace books {

namespace {

// A save by another terminal replaces UNITS with a new file while this one
// waits for the old one: each replacement costs one more try.
constexpr int kTries = 10;

}  // namespace

std::string HoldUnitTable(Context& context, const std::string& path) {
  for (int tried = 0; tried < kTries; ++tried) {
    if (!context.platform.disk.IsRegularFile(path)) return "";
    FileRequest(context, "O", kUnitTableFile, path, 1);
    const Outcome<void> taken =
        TakeFile(context, kUnitTableFile, LockKind::kAlone);
    if (!taken.ok()) {
      FileRequest(context, "C", kUnitTableFile);
      return taken.reason();
    }
    if (context.platform.files.StillNamed(kUnitTableFile)) return "";
    LetGoUnitTable(context);
  }
  return "The file " + path +
         "\nis being replaced again and again by another program.\n"
         "Nothing has been changed.";
}

void LetGoUnitTable(Context& context) {
  GiveUpFile(context, kUnitTableFile);
  FileRequest(context, "C", kUnitTableFile);
}

}  // namespace books
