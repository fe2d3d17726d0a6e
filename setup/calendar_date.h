// A day of the calendar, for dating what the set-up writes.
#pragma once

#include <string>

namespace books {

struct CalendarDate {
  int year = 2000;  // four digits
  int month = 1;    // 1..12
  int day = 1;      // 1..31

  // YYMMDD, the form dates are stored in.
  float Number() const;
  // DD.MM.YY.
  std::string Text() const;
  // The first day of the month `months` months earlier.
  CalendarDate FirstOfMonthBefore(int months) const;
  // The same month, another day.
  CalendarDate WithDay(int new_day) const;
};

CalendarDate Today();

}  // namespace books
