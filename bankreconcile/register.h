// The reconciliation of a bank statement (LGRECON).
#pragma once

#include "library/runtime.h"

namespace books {

void RegisterBankReconcile(ProgramRegistry& registry);

}  // namespace books
