// Updates of several records (storage/journal.h) as programs make them:
// committed while the file they belong to is held for writing, and, when a
// program was stopped after its commit point, finished by the next program
// that opens the file, with a word to the operator.
#pragma once

#include <string>
#include <vector>

#include "base/outcome.h"
#include "library/context.h"
#include "library/finding.h"
#include "storage/journal.h"

namespace books {

// Commits the update under way while holding the open file `file_number`
// for writing, so that no other program's commit or recovery comes in
// between. Raises FileInUse (library/file_locks.h), with nothing written,
// when another program keeps the file longer than a few seconds.
void CommitHeld(Context& context, int file_number);

// Commits the updates held together (FileTable::HoldUpdates) as CommitHeld
// does, on the file they named, less any part not committed, then sends on
// what the run printed meanwhile (ReleaseRunPrint); nothing when none are
// held.
void CommitHeldUpdates(Context& context);

// Forgets the updates held together and what was printed with them: a run
// that leaves its program before it lands them (a refusal, a return to the
// menu, the end of the session) lands nothing more of them.
void AbandonHeldUpdates(Platform& platform, SessionPrint& print);

// Finishes, through the session's one recovery (Context::finish_left_updates),
// what other programs left cut short in any journal that may name
// `file_path`, holding every file each journal names for writing, in the
// lock order, while it does; the log gets "recovered LABEL" for each. The
// operator is not told here: the caller tells (TellRecovered) once it holds
// nothing, so that other terminals are not kept out while the message
// waits for a key. Refused, in words, when a journal is damaged and cannot
// be finished (it is then left as it is) or another program is writing one
// of its files. Nothing is finished in a context made outside a session.
Outcome<std::vector<Recovery>> FinishUpdatesLeftFor(
    Context& context, const std::string& file_path);

// Tells the operator in one line on the screen that the update `label` was
// finished, with `details` below it when there are any (lines, each
// broken to fit), and waits for a key.
void TellRecovered(Context& context, const std::string& label,
                   const std::string& details = "");

// FinishUpdatesLeftFor, then TellRecovered for each update finished: for a
// caller that holds no lock on the files around it.
Outcome<void> FinishAndTellUpdatesLeftFor(Context& context,
                                          const std::string& file_path);

// What `acct check` says of the journal `left` at `journal_path` (and its
// pending name), one finding each, with what the next start does: `update`
// names the kind of update ("a stock item save"), `next_start` the
// programs that finish it ("the next start of the stock item program").
// A whole journal's update is judged by the caller as it will be once in.
std::vector<Finding> LeftUpdateFindings(const LeftJournal& left,
                                        const std::string& journal_path,
                                        const std::string& update,
                                        const std::string& next_start);

}  // namespace books
