// The unit table UNITS of a new company, written as the unit table program
// writes it.
#pragma once

#include <string>

#include "stock/unit_table.h"

namespace books {

// Common units first, the rest "UNUSED".
std::string StandardUnitTableText();

// The unit number of a standard unit name, or 0.
int StandardUnit(const std::string& name);

}  // namespace books
