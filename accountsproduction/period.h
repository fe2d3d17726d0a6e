// The length of the accounting period in days, counted as the system always
// has: 365-day years, leap days not counted.
#pragma once

#include <string>

namespace books {

// 365 x year + day + the days before the month, for a DD.MM.YY text.
int DayNumber(const std::string& date_text);

// Days from the start of the period to the session date.
int PeriodDays(const std::string& session_date, const std::string& start_date);

}  // namespace books
