#include "library/date_order.h"

#include <gtest/gtest.h>

#include <string>

namespace books {
namespace {

// Date numbers YYMMDD put in the calendar's order, the two digits of year
// read in the window 1950 to 2049.
TEST(DateBefore, FollowsTheCalendarAcrossTheCentury) {
  struct Case {
    float earlier;
    float later;
  };
  const Case cases[] = {
      {991231, 101},      // 31.12.99 before 01.01.00
      {990401, 315},      // a year from April 1999 to March 2000
      {870315, 870316},   // within one century, as the numbers are
      {500101, 491231},   // the ends of the window: 1950 before 2049
      {0, 500101},        // no date before every date
      {491231, 1000101},  // beyond six digits: after every date
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.earlier) + " before " +
                 std::to_string(c.later));
    EXPECT_TRUE(DateBefore(c.earlier, c.later));
    EXPECT_FALSE(DateBefore(c.later, c.earlier));
    EXPECT_FALSE(DateBefore(c.earlier, c.earlier));
  }
}

TEST(DateKey, IsTheDateInFull) {
  EXPECT_EQ(DateKey(991231), 19991231);
  EXPECT_EQ(DateKey(101), 20000101);
  EXPECT_EQ(DateKey(491231), 20491231);
  EXPECT_EQ(DateKey(500101), 19500101);
  EXPECT_EQ(DateKey(0), 0);
  EXPECT_EQ(FullYear(49), 2049);
  EXPECT_EQ(FullYear(50), 1950);
}

}  // namespace
}  // namespace books
