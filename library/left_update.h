// Updates of several records (platform/journal.h) as programs make them:
// committed while the file they belong to is held for writing, and, when a
// program was stopped after its commit point, finished by the next program
// that opens the file, with a word to the operator.
#pragma once

#include <string>

#include "library/context.h"

namespace books {

// Commits the update under way while holding the open file `file_number`
// for writing, so that no other program's commit or recovery comes in
// between. Raises FileInUse (library/file_locks.h), with nothing written,
// when another program keeps the file longer than a few seconds.
void CommitHeld(Context& context, int file_number);

// Finishes the update that a program left cut short in `journal_path`, if
// any, holding the open file `file_number` for writing while it does; the
// operator is told in one line on the screen (and asked for a key) and the
// log gets "recovered LABEL". Returns empty, or the words of a refusal when
// the journal is damaged and cannot be finished (it is then left as it is)
// or another program is writing the file.
std::string FinishLeftUpdate(Context& context, int file_number,
                             const std::string& journal_path);

}  // namespace books
