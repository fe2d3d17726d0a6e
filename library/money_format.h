// Amounts as the operator sees them: 10-character texts without a minus
// sign, the side carried by a suffix from the program's sign suffix table.
#pragma once

#include <string>

#include "library/context.h"

namespace books {

// Two decimals in 10 characters; "SIZE ERROR" (and the bell) at or beyond
// the program's size limit.
std::string FormatMoney(Context& context, double amount);
// FormatMoney followed by the suffix for the sign of the amount.
std::string FormatMoneySigned(Context& context, double amount);
// Four decimals in 10 characters; "SIZE ERROR" (and the bell) from 100000.
std::string FormatMoney4(Context& context, double amount);

// A FormatMoney text read back as a number with the amount's sign: the
// amount rounded to two decimals as the system rounds.
double RoundedMoney(Context& context, double amount);

}  // namespace books
