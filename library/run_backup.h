// The backup a run that changes the whole ledger (the month end, a final
// accounts run) makes first, when the session names a backup folder
// (`backup = FOLDER`): the run goes on only once the company is in it.
#pragma once

#include <string>

#include "library/context.h"
#include "library/program_names.h"

namespace books {

// Makes the backup before the `run` ("month end", "final accounts") and
// says on the help line where it went. When it cannot be made, the run is
// refused on its screen titled `title` with the reason, before anything is
// changed, and control returns to `menu`. Nothing happens when the session
// names no backup folder.
void BackUpBeforeRun(Context& context, const std::string& title,
                     const std::string& run, ProgramName menu);

}  // namespace books
