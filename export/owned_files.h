// The files a company owns, which no output of the system (the log, the
// screen dump, the printer file, an export) may ever be written over: its
// data files, the journals of its updates, the year-end work file, the
// lock notes beside them, the temporaries of their whole-file saves and
// the session file itself. An output is judged by where it leads, through
// links and other names of the same folder too, before anything is
// written.
#pragma once

#include <string>
#include <vector>

#include "library/session_context.h"
#include "storage/file_system.h"

namespace books {

// The data files, journals, work file and record of final closes of the
// session's company, and the session file.
std::vector<std::string> OwnedFiles(const SessionContext& session,
                                    const std::string& session_file);

// Why `output` may not be written by `what` ("the log", "the export"):
// the words naming the company's file it leads to ("will not write the
// log over the company's file /books/NOMPOST"); empty when it may. A
// name that is a link to nothing is refused as well: where it would lead
// cannot be told until it is written.
std::string OwnedOutputProblem(FileSystem& disk, const SessionContext& session,
                               const std::string& session_file,
                               const std::string& output,
                               const std::string& what);

}  // namespace books
