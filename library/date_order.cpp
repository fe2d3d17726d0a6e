#include "library/date_order.h"

#include <cmath>

namespace books {

long DateKey(double date_number) {
  // Date numbers are held as singles: the nearest whole number is the date.
  const long number = std::lround(date_number);
  if (number <= 0) return number;
  const long year = number / 10000;
  const long month_day = number % 10000;
  // A number beyond six digits is no date of the window; it keeps its order
  // after every one that is.
  if (year > 99) return 100000000L + number;
  return FullYear(static_cast<int>(year)) * 10000L + month_day;
}

}  // namespace books
