// For the fault tests: ACCT_STOP_AT_WRITE=N in the environment makes the
// session kill itself with SIGKILL at its N-th write point (every record
// write, and every write, sync, rename and removal by which an update
// reaches the files), exactly as kill -9 or a power cut would stop it
// there. Without the variable nothing is installed.
#pragma once

#include "platform/platform.h"

namespace books {

void InstallStopAtWrite(Platform& platform);

}  // namespace books
