// Numbers written as the original system printed them: a blank in place
// of the sign (or "-"), the digits, and one trailing blank.
#pragma once

#include <string>

namespace books {

// " 12 " for 12, "-5 " for -5.
std::string NumericPrintForm(long n);

}  // namespace books
