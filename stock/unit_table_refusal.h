// The refusal screen for a UNITS file that cannot be used, shared by the
// unit table program and the stock programs.
#pragma once

#include <string>

#include "library/context.h"
#include "library/program_names.h"

namespace books {

// Names the file and what is wrong, waits for a key and returns to `menu`.
[[noreturn]] void RefuseUnitTable(Context& context, const std::string& title,
                                  const std::string& path,
                                  const std::string& problem, ProgramName menu);

}  // namespace books
