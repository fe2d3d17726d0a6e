#include "library/file_locks.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include "screen/screen.h"

namespace books {
namespace {

// How long a lock may keep a program waiting before the operator is told
// who has it: a write held by another terminal lasts milliseconds and
// needs no word; anything longer would leave the screen still for up to
// the lock patience, which looks like a hang.
constexpr std::chrono::milliseconds kWaitUntold{300};

// What a lock keeps and how the operator is told about it. A write is
// held for a moment and carries no note (`note_file` empty); the use of a
// file and a record being changed do.
struct Held {
  std::string what;        // "The file /books/NOMACC", "Record 5 of ..."
  std::string short_what;  // "NOMACC", "record 5 of STOCK"
  std::string how;         // "in use", "being written", ...
  std::string note_file;
  // A write has no note of its own: its holder is one of those the note
  // of the file's use names.
  bool writing = false;
};

// The holders a note names, but for this process when `not_own`: a
// program kept from writing a file it uses is in the file's note itself.
std::vector<std::string> Holders(const std::string& note, bool not_own) {
  const std::string own = ", process " + std::to_string(::getpid());
  std::vector<std::string> others;
  std::size_t at = 0;
  while (at < note.size()) {
    std::size_t end = note.find(" and ", at);
    if (end == std::string::npos) end = note.size();
    const std::string line = note.substr(at, end - at);
    if (!not_own || line.size() < own.size() ||
        line.compare(line.size() - own.size(), own.size(), own) != 0)
      others.push_back(line);
    at = end + 5;
  }
  return others;
}

std::string HolderWords(const Held& held) {
  const std::vector<std::string> others =
      held.note_file.empty()
          ? std::vector<std::string>{}
          : Holders(ReadLockNote(held.note_file), held.writing);
  std::string named;
  for (const std::string& holder : others)
    named += (named.empty() ? "" : " and ") + holder;
  // A write is held by one program alone; the note of the file's use names
  // every program that has it, of which the writer is one.
  if (held.writing && others.size() > 1) named = "one of " + named;
  return held.how + " by " +
         (named.empty() ? std::string("another program") : named);
}

std::string InUse(const Held& held) {
  return held.what + "\nis " + HolderWords(held) +
         ".\nNothing has been changed.";
}

std::string BaseName(const std::string& path) {
  return path.substr(path.find_last_of('/') + 1);
}

Held FileHeld(Context& context, int file_number, const std::string& how,
              const std::string& note_file) {
  const std::string& path = context.platform.files.Path(file_number);
  return Held{"The file " + path, BaseName(path), how, note_file};
}

// Takes the lock within the session's lock patience. While it waits longer than
// a moment the help line says what it waits for and who has it, in the
// refusal's words ("Waiting: NOMACC in use by LGPOST since 24.12.26 13:50:36,
// process 4711"); after the wait it shows again what it showed before (a
// refusal says the rest).
bool LockTelling(Context& context, int file_number, LockRange range,
                 LockKind kind, const Held& held) {
  FileTable& files = context.platform.files;
  const std::chrono::milliseconds patience = context.platform.lock_patience;
  const std::chrono::milliseconds untold = std::min(kWaitUntold, patience);
  if (LockPatiently(files, file_number, range, kind, untold)) return true;
  const std::string shown = context.platform.screen.HelpLine();
  // Logged as a wait, not a hint: no answer of the operator's was refused.
  const std::string waiting = held.short_what + " " + HolderWords(held);
  context.platform.screen.SetHelpLine(
      ("Waiting: " + waiting).substr(0, kScreenColumns));
  context.platform.log.Add("wait " + waiting);
  if (context.platform.keys != nullptr) context.platform.keys->Present();
  const bool taken =
      LockPatiently(files, file_number, range, kind, patience - untold);
  context.platform.screen.SetHelpLine(shown);
  return taken;
}

Outcome<void> Take(Context& context, int file_number, LockRange range,
                   LockKind kind, const Held& held) {
  if (!LockTelling(context, file_number, range, kind, held))
    return RefusedWith(InUse(held));
  if (!held.note_file.empty() && !held.writing)
    context.platform.files.NoteHolder(file_number, context.program_name,
                                      held.note_file);
  return {};
}

}  // namespace

std::chrono::microseconds LockPause(int attempt, double draw) {
  // 1, 2, 4 ms, then 4 ms: the ceiling of the pause, of which a random
  // part from a half upwards is taken.
  const long ceiling =
      std::min<long>(kMostLockPause.count(), 1000L << std::min(attempt, 8));
  const long least = 500;
  return std::chrono::microseconds(
      least + static_cast<long>(draw * static_cast<double>(ceiling - least)));
}

bool LockPatiently(FileTable& files, int file_number, LockRange range,
                   LockKind kind, std::chrono::milliseconds patience) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point give_up = Clock::now() + patience;
  // Each waiter draws its own pauses: seeded from the clock and the
  // process, so that two waiters started together differ.
  std::minstd_rand draws(static_cast<std::uint_fast32_t>(
      Clock::now().time_since_epoch().count() ^ (::getpid() << 16)));
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  for (int attempt = 0;; ++attempt) {
    if (files.Lock(file_number, range, kind, std::chrono::milliseconds(0)))
      return true;
    const Clock::time_point now = Clock::now();
    if (now >= give_up) return false;
    const auto pause = std::min<Clock::duration>(
        LockPause(attempt, uniform(draws)), give_up - now);
    std::this_thread::sleep_for(pause);
  }
}

std::string PatienceText(std::chrono::milliseconds patience) {
  const long millis = patience.count();
  char text[32];
  if (millis % 1000 == 0)
    std::snprintf(text, sizeof text, "%ld", millis / 1000);
  else
    std::snprintf(text, sizeof text, "%g", static_cast<double>(millis) / 1000);
  return std::string(text) + (millis == 1000 ? " second" : " seconds");
}

Outcome<void> TakeFile(Context& context, int file_number, LockKind kind) {
  const std::string& path = context.platform.files.Path(file_number);
  return Take(
      context, file_number, kUseRange, kind,
      FileHeld(context, file_number,
               kind == LockKind::kAlone ? "in use" : "held alone", path));
}

void GiveUpFile(Context& context, int file_number) {
  if (context.platform.files.IsOpen(file_number))
    context.platform.files.Unlock(file_number, kUseRange);
}

Outcome<void> HoldForWriting(Context& context, int file_number) {
  Held held = FileHeld(context, file_number, "being written",
                       context.platform.files.Path(file_number));
  held.writing = true;
  // Nothing is noted for the moment of a write (Take notes only the use).
  return Take(context, file_number, kWriteRange, LockKind::kAlone, held);
}

void EndWriting(Context& context, int file_number) {
  if (context.platform.files.IsOpen(file_number))
    context.platform.files.Unlock(file_number, kWriteRange);
}

Outcome<void> LockRecord(Context& context, int file_number,
                         long record_number) {
  FileTable& files = context.platform.files;
  const std::string& path = files.Path(file_number);
  const std::string number = std::to_string(record_number);
  return Take(context, file_number,
              RecordRange(record_number, files.RecordLength(file_number)),
              LockKind::kAlone,
              Held{"Record " + number + " of the file " + path,
                   "record " + number + " of " + BaseName(path),
                   "being changed", RecordNoteFile(path, record_number)});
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
