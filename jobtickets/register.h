/*
 * Declares a single function that works on the caller's ProgramRegistry, passed by reference.
 */
#pragma once

#include "library/runtime.h"

namespace books {

void RegisterJobTickets(ProgramRegistry& registry);

}  // namespace books
