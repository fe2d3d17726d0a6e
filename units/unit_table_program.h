// INUNITS: shows, amends and prints the unit table. Changes are kept in
// memory until the operator saves with "E" at the field number prompt;
// "C" abandons them.
#pragma once

#include <string>

#include "library/context.h"

namespace books {

void RunUnitTableProgram(Context& context);

// The refusal screen for a missing or short UNITS file: names the file and
// what is wrong, waits for a key and returns to `menu`.
[[noreturn]] void RefuseUnitTable(Context& context, const std::string& title,
                                  const std::string& path,
                                  const std::string& problem,
                                  const std::string& menu);

}  // namespace books
