/*
 * Declares the function that registers the parts amend program.
 */
#pragma once

#include "library/runtime.h"

namespace books {

void RegisterPartsAmend(ProgramRegistry& registry);

}  // namespace books
