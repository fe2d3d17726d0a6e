// The one point where the updates a stopped program left are finished:
// the start of a session, before any program reads the books, and the
// start of every program that works on them, for what another terminal
// left since (reached through Context::finish_left_updates).
#pragma once

#include <string>
#include <vector>

#include "base/outcome.h"
#include "library/context.h"

namespace books {

// Finishes every update left cut short in a journal that may name
// `file_path` (books/company_files.h: the journals of the files at or
// below it in the lock order; every journal for an empty path or a file of
// no place). For each journal it holds the file that leads it and every
// file after it in the lock order for writing, through the program's own
// open file where it has one, so that no other program's update comes in
// between; the log gets "recovered LABEL" for each. An update that stopped
// before its commit point is thrown away. Refused, in words, when a journal
// is damaged, its leading file is missing, or another program keeps one of
// the files longer than the lock patience: nothing more is finished then.
// The operator is not told here (TellRecovered, once nothing is held).
// Call it holding no file, or only the first file in the lock order.
Outcome<std::vector<Recovery>> FinishLeftUpdates(Context& context,
                                                 const std::string& file_path);

// The session start: FinishLeftUpdates over every journal, and the
// operator told of each update finished once the files are let go. A
// journal that cannot be finished is left for the program that opens its
// files, which refuses in words.
void FinishLeftUpdatesAtStart(Context& context);

}  // namespace books
