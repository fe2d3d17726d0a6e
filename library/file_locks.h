// Lock requests with a meaning: programs sharing a company's files take
// them for use together, a program that must work alone takes them alone,
// and whoever writes holds the file for writing while it does. A program
// that cannot have its lock within the session's lock patience (a few
// seconds) is told who holds it and since when, and changes nothing.
#pragma once

#include <chrono>
#include <string>

#include "base/outcome.h"
#include "library/context.h"
#include "storage/file_lock.h"
#include "storage/file_table.h"

namespace books {

// Raised by FileRequest's lock codes when the lock cannot be had: the
// message says which program holds the file and since when.
struct FileInUse {
  std::string message;
};

// How every program waits for a lock that another holds: tried at once,
// then again after pauses of a millisecond or so that grow to a few, each
// drawn at random, until `patience` has passed; false then. Short, because
// a terminal posting run after run leaves the ledger's write byte free for
// only a millisecond or two between its commits, which a reader (acct
// check, an export, a backup) trying every 20 ms keeps missing; drawn at
// random, so that no waiter falls into step with a writer's rhythm or with
// the other waiters.
bool LockPatiently(FileTable& files, int file_number, LockRange range,
                   LockKind kind, std::chrono::milliseconds patience);

// The pause before try `attempt` (0 for the first retry), from `draw`, a
// number in [0, 1): at least half a millisecond, at most kMostLockPause.
inline constexpr std::chrono::microseconds kMostLockPause{4000};
std::chrono::microseconds LockPause(int attempt, double draw);

// "3 seconds", "0.5 seconds": a lock patience in the operator's words.
std::string PatienceText(std::chrono::milliseconds patience);

// Takes the open file `file_number` for use, shared with other programs or
// alone; refused in the words for the operator, in lines (the file, who
// holds it and since when, that nothing has changed).
Outcome<void> TakeFile(Context& context, int file_number, LockKind kind);
void GiveUpFile(Context& context, int file_number);

// Holds the file for the moment of a write (alone), and lets it go. A
// refusal names the writer among the programs the note of the file's use
// names (this one left out), since a write leaves no note of its own.
Outcome<void> HoldForWriting(Context& context, int file_number);
void EndWriting(Context& context, int file_number);

// Locks record `record_number` of the file alone while it is changed; a
// note beside the file (see storage/file_lock.h) names the holder to a
// program that is refused, and goes with the unlock.
Outcome<void> LockRecord(Context& context, int file_number, long record_number);
void UnlockRecord(Context& context, int file_number, long record_number);

}  // namespace books
