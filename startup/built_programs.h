// The programs of every program folder the build holds, each registered
// by the function its acct_program line names. The source is made by the
// build (startup/CMakeLists.txt).
#pragma once

#include "library/runtime.h"

namespace books {

void RegisterBuiltPrograms(ProgramRegistry& registry);

}  // namespace books
