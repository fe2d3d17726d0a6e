// The unit table UNITS of a new company: 30 lines, each ended by CR LF.
#pragma once

#include <string>

namespace books {

inline constexpr int kUnitCount = 30;

// Common units first, the rest "UNUSED".
std::string StandardUnitTableText();

// The unit number of a standard unit name, or 0.
int StandardUnit(const std::string& name);

}  // namespace books
