/*
 * Pins the texts of the money and plain decimal conversions with tables of amounts. None of them
 * takes a Context, so no case depends on another. A money text is ten characters wide and drops
 * the sign. An amount that reaches the limit gives SIZE ERROR, also ten characters, with the
 * size_error flag set.
 */
#include "library/money_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace books {
namespace {

// A limit is itself out of range: 10000000 fails under the small one, and 9999999.99, which fills
// all ten characters, is the last amount tested that passes.
constexpr double kSmallLimit = 10000000.0;
constexpr double kLargeLimit = 100000000.0;

struct MoneyCase {
  double amount;
  std::string text;
};

TEST(MoneyText2, TwoDecimalsRightAligned) {
  // The step up lies above half a penny: 0.0055 still reads 0.00 while 0.006 reads 0.01. Carries
  // must also move the alignment, as when 99.996 becomes 100.00.
  const MoneyCase cases[] = {
      {0, "      0.00"},           {-0.0, "      0.00"},
      {-12.5, "     12.50"},       {12.5, "     12.50"},
      {0.004, "      0.00"},       {-0.004, "      0.00"},
      {0.0049, "      0.00"},      {0.0055, "      0.00"},
      {0.006, "      0.01"},       {0.5, "      0.50"},
      {2.345, "      2.34"},       {2.346, "      2.35"},
      {12, "     12.00"},          {1234.565, "   1234.56"},
      {1234.566, "   1234.57"},    {-1234.566, "   1234.57"},
      {100, "    100.00"},         {99.994, "     99.99"},
      {99.996, "    100.00"},      {99.999, "    100.00"},
      {100.006, "    100.01"},     {9999999.99, "9999999.99"},
      {-9999999.99, "9999999.99"},
  };
  for (const MoneyCase& c : cases) {
    SCOPED_TRACE(c.amount);
    // Each amount is below the smaller limit, so the larger one must not change its text.
    for (double limit : {kSmallLimit, kLargeLimit}) {
      const MoneyText money = MoneyText2(c.amount, limit);
      EXPECT_EQ(money.text, c.text);
      EXPECT_FALSE(money.size_error);
    }
  }
}

TEST(MoneyText2, SizeErrorFromTheLimit) {
  struct Case {
    double amount;
    double limit;
  };
  // NaN compares false with every number, so a check made only of amount >= limit would let it
  // through; infinity is caught by such a check.
  const Case cases[] = {
      {10000000, kSmallLimit},
      {-10000000, kSmallLimit},
      {12345678.9, kSmallLimit},
      {100000000, kLargeLimit},
      {-100000000, kLargeLimit},
      {1e300, kLargeLimit},
      {std::numeric_limits<double>::infinity(), kSmallLimit},
      {-std::numeric_limits<double>::infinity(), kSmallLimit},
      {std::numeric_limits<double>::quiet_NaN(), kLargeLimit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    const MoneyText money = MoneyText2(c.amount, c.limit);
    EXPECT_EQ(money.text, "SIZE ERROR");
    EXPECT_TRUE(money.size_error);
  }
}

TEST(MoneyText2, LargerLimitKeepsOneDecimalFromTenMillion) {
  // From ten million up, two decimals would need eleven characters. The second is cut off, not
  // rounded: 99999999.99 reads 99999999.9 and not 100000000.0.
  const MoneyCase cases[] = {
      {10000000, "10000000.0"},     {12345678.91, "12345678.9"},
      {-12345678.91, "12345678.9"}, {99999999.99, "99999999.9"},
      {9999999.994, "9999999.99"},
  };
  for (const MoneyCase& c : cases) {
    SCOPED_TRACE(c.amount);
    const MoneyText money = MoneyText2(c.amount, kLargeLimit);
    EXPECT_EQ(money.text, c.text);
    EXPECT_FALSE(money.size_error);
  }
}

TEST(MoneyText4, FourDecimalsRightAligned) {
  // Five whole digits, the point and four decimals fill the ten characters, so 99999.9999 is the
  // widest case.
  const MoneyCase cases[] = {
      {1.5, "    1.5000"},        {-1.5, "    1.5000"},
      {0, "    0.0000"},          {0.00004, "    0.0000"},
      {0.000049, "    0.0000"},   {0.00006, "    0.0001"},
      {0.005, "    0.0050"},      {1.23455, "    1.2345"},
      {1.23456, "    1.2346"},    {100, "  100.0000"},
      {99999.9999, "99999.9999"}, {12345.67891, "12345.6789"},
  };
  for (const MoneyCase& c : cases) {
    SCOPED_TRACE(c.amount);
    const MoneyText money = MoneyText4(c.amount);
    EXPECT_EQ(money.text, c.text);
    EXPECT_FALSE(money.size_error);
  }
}

TEST(MoneyText4, SizeErrorFromOneHundredThousand) {
  for (double amount : {100000.0, -100000.0, 250000.0,
                        std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(amount);
    const MoneyText money = MoneyText4(amount);
    EXPECT_EQ(money.text, "SIZE ERROR");
    EXPECT_TRUE(money.size_error);
  }
}

TEST(PlainDecimal, Cases) {
  struct Case {
    double value;
    int digits;
    std::string text;
  };
  // The digits count is of significant digits, so the zeros after the point in .00504 do not use
  // it up. The sign is dropped, and so is a zero before the point, except that 0 itself reads "0".
  const Case cases[] = {
      {0.5, 7, ".5"},
      {12, 7, "12"},
      {-12.5, 7, "12.5"},
      {0, 7, "0"},
      {0.01, 7, ".01"},
      {0.00504, 7, ".00504"},
      {1e-10, 7, ".0000000001"},
      {1234567, 7, "1234567"},
      {12345678, 7, "12345680"},  // rounded to 7 digits, no exponent
      {1e20, 16, "100000000000000000000"},
      {99.9999999, 7, "100"},  // rounding carries into a new digit
      {2.5, 1, "2"},           // printf's rounding: ties to even
      {3.5, 1, "4"},
      {1234.5690000002, 16, "1234.5690000002"},
      {1234.5690000002, 7, "1234.569"},
      {100.004, 16, "100.004"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(PlainDecimal(c.value, c.digits), c.text);
  }
}

}  // namespace
}  // namespace books
