/*
 * Turns calendar days into the stored number and the printed text, and steps back by whole months.
 */
#include "setup/calendar_date.h"

#include <cstdio>
#include <ctime>

namespace books {

float CalendarDate::Number() const {
  // 5 March 2024 gives 240305, small enough for a float to hold exactly.
  return static_cast<float>((year % 100) * 10000 + month * 100 + day);
}

std::string CalendarDate::Text() const {
  char text[16];
  std::snprintf(text, sizeof text, "%02d.%02d.%02d", day % 100, month % 100,
                year % 100);
  return text;
}

CalendarDate CalendarDate::FirstOfMonthBefore(int months) const {
  // Counting months from year 0 carries across years: two before January 2024 is November 2023.
  int index = year * 12 + (month - 1) - months;
  return {index / 12, index % 12 + 1, 1};
}

CalendarDate CalendarDate::WithDay(int new_day) const {
  // The day is not checked against the month's length.
  return {year, month, new_day};
}

CalendarDate Today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace books
