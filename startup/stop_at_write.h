// For the fault tests: ACCT_STOP_AT_WRITE=N in the environment makes the
// session kill itself with SIGKILL at its N-th write point (every record
// write, and every write, sync, rename and removal by which an update
// reaches the files), exactly as kill -9 would stop it there.
//
// ACCT_CUT_POWER_AT=N runs the session on a model of the disk
// (storage/crash_model.h) over the folder ACCT_CUT_POWER_FOLDER names, and
// cuts the power just before its N-th change to a file there: what was not
// synced is lost as ACCT_CUT_POWER_KEEP says ("none" of it, "half" of it,
// "all" of it, or all with the last change "torn"), and the process ends
// at once with kPowerCutExit. A session that makes fewer changes has the
// power cut just after it ends. ACCT_CUT_POWER_PAPER names the printer
// file, which keeps what reached it.
//
// Without the variables nothing is installed.
#pragma once

#include "platform/platform.h"

namespace books {

inline constexpr int kPowerCutExit = 158;

void InstallStopAtWrite(Platform& platform);

}  // namespace books
