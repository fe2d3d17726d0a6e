// INUNITS: shows, amends and prints the unit table. Changes are kept in
// memory until the operator saves with "E" at the field number prompt;
// "C" abandons them.
#pragma once

#include <string>

#include "library/context.h"

namespace books {

void RunUnitTableProgram(Context& context);

}  // namespace books
