// The order of the calendar for dates as the books hold them, the date
// number YYMMDD. Two digits of year are read in one window that the whole
// suite shares: 50 to 99 are 1950 to 1999, 00 to 49 are 2000 to 2049. So a
// period from 1999 into 2000 runs forward, as its operator means it, where
// comparing the numbers themselves would put 01.01.00 before 31.12.99.
#pragma once

namespace books {

// Two-digit years below this are of the 2000s, the others of the 1900s.
inline constexpr int kCenturyPivot = 50;

// The four-digit year of a two-digit one (0 to 99) in the window.
constexpr int FullYear(int two_digit_year) {
  return two_digit_year < kCenturyPivot ? 2000 + two_digit_year
                                        : 1900 + two_digit_year;
}

// The date number as YYYYMMDD in the window, which orders as the calendar
// does; a date number of 0 (no date) stays 0, before every date.
long DateKey(double date_number);

// Whether date number `a` lies before `b` in the calendar.
inline bool DateBefore(double a, double b) { return DateKey(a) < DateKey(b); }

}  // namespace books
