// The soundness checks judge a posting's date by arithmetic; it must say
// of every date what the date entry says of it.
#include <gtest/gtest.h>

#include <cstdio>

#include "library/entry_checks.h"
#include "nominal/soundness.h"

namespace books::testing {
namespace {

TEST(DateProblem, AgreesWithTheDateEntryOnEveryDayOfEveryYear) {
  for (int year = 0; year <= 99; ++year)
    for (int month = 0; month <= 13; ++month)
      for (int day = 0; day <= 32; ++day) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%02d%02d%02d", day, month, year);
        MonthLengthTable months = StandardMonthLengths();
        const bool entered = ValidateDate(digits, months).ok;
        const float number =
            static_cast<float>(year * 10000 + month * 100 + day);
        EXPECT_EQ(DateProblem(number).empty(), entered) << digits;
      }
  EXPECT_EQ(DateProblem(870230), "is 30.02.87, a day that does not exist");
  EXPECT_EQ(DateProblem(880229), "");
  EXPECT_EQ(DateProblem(870228.5f),
            "is 870228.5, not a date number of the form YYMMDD");
}

}  // namespace
}  // namespace books::testing
