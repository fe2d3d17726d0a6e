/*
 * Commits updates of several records under a write hold, and deals with those that were cut short.
 * CommitHeldUpdates goes through CommitHeld, which takes the hold, delivers the print, commits and
 * lets go. Updates left by a stopped program are finished through the callback in the context and
 * then told to the operator one by one. LeftUpdateFindings only describes a leftover journal and
 * changes nothing.
 */
#include "library/left_update.h"

#include "library/field_input.h"
#include "library/file_locks.h"
#include "library/held_print.h"
#include "library/message_screen.h"
#include "library/report.h"
#include "library/screen_ops.h"
#include "storage/journal.h"

namespace books {
namespace {

// A label read from a file, fit to stand in one line of a report.
std::string Printable(std::string text) {
  // The cast matters where char is signed: bytes from 128 up would be negative, fall below 32 and
  // turn into "?". With it they are kept.
  if (text.size() > 60) text.resize(60);
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return text;
}

}  // namespace

void CommitHeld(Context& context, int file_number) {
  const Outcome<void> hold = HoldForWriting(context, file_number);
  if (!hold.ok()) {
    // The update is dropped before the throw, so the caller that catches FileInUse has none still
    // under way.
    context.platform.files.AbandonUpdate();
    throw FileInUse{hold.reason()};
  }
  // What was printed reaches the printer file before the books change, as
  // at every record write.
  DeliverPrinted(context);
  // The hold ends on both ways out; a failed commit would otherwise leave the file held against
  // other programs.
  try {
    context.platform.files.CommitUpdate();
  } catch (...) {
    EndWriting(context, file_number);
    throw;
  }
  EndWriting(context, file_number);
}

void CommitHeldUpdates(Context& context) {
  FileTable& files = context.platform.files;
  if (!files.HoldsUpdates()) return;
  // A part its program did not commit is no part of what was done.
  while (files.InHeldPart()) files.AbandonUpdate();
  // CommitHeld throws when it fails, so the run's print is released only once the updates are
  // committed.
  CommitHeld(context, files.HeldUpdateFile());
  ReleaseRunPrint(context);
}

void AbandonHeldUpdates(Platform& platform, SessionPrint& print) {
  platform.files.ForgetHeldUpdates();
  DropRunPrint(print);
}

void TellRecovered(Context& context, const std::string& label,
                   const std::string& details) {
  ClearScreen(context);
  std::string line =
      "Recovered " + label + ": cut short, now in the files whole.";
  if (line.size() > 78) line.resize(78);
  // Empty details give no lines. The message then stands on row 12 and the prompt on row 14; with
  // two detail lines they stand on rows 8 and 13, the details on 10 and 11.
  const std::vector<std::string> more = ScreenLines(details);
  // The one line stays where it always was; details move it up to fit.
  int row = more.empty() ? 12 : 8;
  WriteAt(context, row, CentreColumn(line, 80, 1), line);
  ++row;
  for (const std::string& detail : more) {
    // The last detail that fits is on row 20, which puts the prompt on row 22; further lines are
    // left out.
    if (row >= 20) break;
    WriteAt(context, ++row, CentreColumn(detail, 80, 1), detail);
  }
  const std::string prompt = "Press any key to continue";
  WriteAt(context, row + (more.empty() ? 1 : 2), CentreColumn(prompt, 80, 1),
          prompt);
  WaitForKey(context);
}

Outcome<std::vector<Recovery>> FinishUpdatesLeftFor(
    Context& context, const std::string& file_path) {
  // Without a callback the result is a success with an empty list, not a refusal, so callers carry
  // on.
  if (!context.finish_left_updates) return std::vector<Recovery>{};
  return context.finish_left_updates(context, file_path);
}

Outcome<void> FinishAndTellUpdatesLeftFor(Context& context,
                                          const std::string& file_path) {
  const Outcome<std::vector<Recovery>> finished =
      FinishUpdatesLeftFor(context, file_path);
  if (!finished.ok()) return RefusedWith(finished.reason());
  // Each recovery gets its own screen and its own wait for a key.
  for (const Recovery& recovery : finished.value())
    TellRecovered(context, recovery.label);
  return {};
}

std::vector<Finding> LeftUpdateFindings(const LeftJournal& left,
                                        const std::string& journal_path,
                                        const std::string& update,
                                        const std::string& next_start) {
  std::vector<Finding> findings;
  // Tested apart from the state, so a pending journal can be reported beside a whole or damaged
  // one: two findings at the most, and none when neither applies.
  if (left.pending)
    findings.push_back(Finding{
        Severity::kMismatch, PendingJournalPath(journal_path), "",
        update +
            " stopped before it was committed: none of it is in the files, "
            "and " +
            next_start + " deletes this file"});
  if (left.state == LeftJournal::State::kWhole)
    findings.push_back(Finding{
        Severity::kMismatch, journal_path, "",
        update + " (" + Printable(left.journal.label) +
            ") was committed but is not yet all in the files; " + next_start +
            " writes it in whole before anything else, and the files are "
            "judged here as they will be then"});
  if (left.state == LeftJournal::State::kDamaged)
    findings.push_back(Finding{
        Severity::kDamage, journal_path, "",
        "the journal of " + update + " is damaged (" + left.problem +
            ") and cannot be finished; " + next_start +
            " refuses to start while it is there, and the update may be "
            "partly in the files: put the folder back from a backup"});
  return findings;
}

}  // namespace books
