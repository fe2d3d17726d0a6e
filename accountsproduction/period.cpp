/*
 * Turns dates into day counts on a 365-day year, so that subtracting two of them gives the length
 * of a period.
 */
#include "accountsproduction/period.h"

#include <array>

#include "library/date_order.h"

namespace books {

namespace {

constexpr std::array<int, 12> kDaysBeforeMonth = {0,   31,  59,  90,  120, 151,
                                                  181, 212, 243, 273, 304, 334};

// Gives 0 for text that is too short or not two digits, so a bad date raises no error.
int TwoDigits(const std::string& text, std::size_t at) {
  if (text.size() < at + 2) return 0;
  const char tens = text[at];
  const char units = text[at + 1];
  if (tens < '0' || tens > '9' || units < '0' || units > '9') return 0;
  return (tens - '0') * 10 + (units - '0');
}

}  // namespace

int DayNumber(const std::string& date_text) {
  const int day = TwoDigits(date_text, 0);
  const int month = TwoDigits(date_text, 3);
  const int year = TwoDigits(date_text, 6);
  const int before =
      month >= 1 && month <= 12 ? kDaysBeforeMonth[month - 1] : 0;
  // The year in full, so that a period from 1999 into 2000 has its days.
  return 365 * FullYear(year) + day + before;
}

int PeriodDays(const std::string& session_date, const std::string& start_date) {
  // The start day itself is not counted: 01.01 to 31.12 of one year gives 365 - 1 = 364.
  return DayNumber(session_date) - DayNumber(start_date);
}

}  // namespace books
