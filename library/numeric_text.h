// Numbers written as the original system printed them: a blank in place
// of the sign (or "-"), the digits, and one trailing blank.
#pragma once

#include <string>

namespace books {

// " 12 " for 12, "-5 " for -5.
std::string NumericPrintForm(long n);

// A count with its noun: "1 record", "3 records".
std::string Counted(long n, const std::string& noun);

}  // namespace books
