/*
 * Runs tables of typed entries through the digit, date and amount checks and compares what is
 * accepted with the text and number given back. A date check also writes to the month table handed
 * to it, so it matters whether a test shares one table or makes a fresh one. The last tests go the
 * other way, from a date number, plain or stored in four bytes, back to text.
 */
#include "library/entry_checks.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "library/number_encoding.h"

namespace books {
namespace {

TEST(StandardMonthLengths, FebruaryIsLeftForTheDateCheck) {
  // The second entry is February's, "00" until ValidateDate writes the length for the year it is
  // given.
  const MonthLengthTable expected = {"31", "00", "31", "30", "31", "30",
                                     "31", "31", "30", "31", "30", "31"};
  EXPECT_EQ(StandardMonthLengths(), expected);
}

TEST(CheckDigits, Cases) {
  struct Case {
    std::string text;
    bool ok;
  };
  // In ASCII `/` comes just before `0` and `:` just after `9`, so they catch a range that is one
  // too wide. The last text needs its length given: from the plain literal the string would end at
  // the zero byte and be "1", which passes.
  const Case cases[] = {
      {"", false},    {"0", true},   {"0123456789", true},
      {" 1", false},  {"1 ", false}, {"12a", false},
      {"/", false},   {":", false},  {"-1", false},
      {"1.5", false}, {"+1", false}, {std::string("1\0", 2), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text: [" + c.text + "]");
    EXPECT_EQ(CheckDigits(c.text), c.ok);
  }
}

TEST(ValidateDate, Cases) {
  struct Case {
    std::string typed;
    bool ok;
    std::string text;
    // Year, month and day as one number: 290288 gives 88 * 10000 + 2 * 100 + 29 = 880229. Six
    // digits stay below 2^24, so a float holds them exactly and the test can compare for equality.
    float date_number;
  };
  // Year 00 counts as a leap year, and its number loses the leading zeros: 290200 gives 229.
  const Case cases[] = {
      {"290288", true, "29.02.88", 880229},
      {"290287", false, "", 0},
      {"280287", true, "28.02.87", 870228},
      {"310487", false, "", 0},
      {"300487", true, "30.04.87", 870430},
      {"310187", true, "31.01.87", 870131},
      {"311287", true, "31.12.87", 871231},
      {"320187", false, "", 0},
      {"000187", false, "", 0},
      {"150087", false, "", 0},
      {"151387", false, "", 0},
      {"290200", true, "29.02.00", 229},
      {"150305", true, "15.03.05", 50315},
      {"01018", false, "", 0},
      {"0101877", false, "", 0},
      {"", false, "", 0},
      {"01 187", false, "", 0},
      {"0a0187", false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("typed: " + c.typed);
    // A fresh table for each case, so that no February length carries over from the case before.
    MonthLengthTable months = StandardMonthLengths();
    const DateCheck check = ValidateDate(c.typed, months);
    EXPECT_EQ(check.ok, c.ok);
    if (c.ok) {
      EXPECT_EQ(check.text, c.text);
      EXPECT_EQ(check.date_number, c.date_number);
    }
  }
}

TEST(ValidateDate, FebruaryEntryFollowsEveryYearTyped) {
  MonthLengthTable months = StandardMonthLengths();
  EXPECT_TRUE(ValidateDate("290288", months).ok);
  EXPECT_EQ(months[1], "29");
  // A check of another month still sets February for its year.
  EXPECT_TRUE(ValidateDate("010187", months).ok);
  EXPECT_EQ(months[1], "28");
  EXPECT_FALSE(ValidateDate("290287", months).ok);
  EXPECT_TRUE(ValidateDate("290296", months).ok);
  EXPECT_EQ(months[1], "29");
}

TEST(ValidateAmount, Cases) {
  struct Case {
    std::string typed;
    bool ok;
    double amount;
    std::string display;
  };
  // An entry has no decimals or exactly two. The display is ten columns wide, filled with blanks
  // on the left, and a longer text loses its front: 12345678 becomes "12345678.00", eleven
  // characters, and shows as "2345678.00", while the amount keeps the whole value.
  const Case cases[] = {
      {"12", true, 12, "     12.00"},
      {"-5", true, -5, "     -5.00"},
      {"12.50", true, 12.5, "     12.50"},
      {"12.5", false, 0, ""},
      {"12.", false, 0, ""},
      {".50", true, 0.5, "      0.50"},
      {"-.50", true, -0.5, "     -0.50"},
      {"-", false, 0, ""},
      {"+5", false, 0, ""},
      {"007", true, 7, "    007.00"},
      {"0", true, 0, "      0.00"},
      {"", false, 0, ""},
      {".", false, 0, ""},
      {".5", false, 0, ""},
      {"--5", false, 0, ""},
      {"5-", false, 0, ""},
      {"1.2.34", false, 0, ""},
      {"1,50", false, 0, ""},
      {" 12", false, 0, ""},
      {"1e5", false, 0, ""},
      {"1234567.89", true, 1234567.89, "1234567.89"},
      {"-9999999.99", true, -9999999.99, "9999999.99"},
      {"12345678", true, 12345678, "2345678.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("typed: [" + c.typed + "]");
    const AmountCheck check = ValidateAmount(c.typed);
    EXPECT_EQ(check.ok, c.ok);
    if (c.ok) {
      EXPECT_EQ(check.amount, c.amount);
      EXPECT_EQ(check.display, c.display);
    }
  }
}

TEST(ValidateAmount4, Cases) {
  struct Case {
    std::string typed;
    bool ok;
    double amount;
    std::string display;
  };
  // Here decimals are none or exactly four, and the size must stay below 100000. -99999.9999 takes
  // eleven characters and so shows without its minus.
  const Case cases[] = {
      {"99999.9999", true, 99999.9999, "99999.9999"},
      {"100000", false, 0, ""},
      {"-100000", false, 0, ""},
      {"-99999.9999", true, -99999.9999, "99999.9999"},
      {"1.5", false, 0, ""},
      {"1.50", false, 0, ""},
      {"1.500", false, 0, ""},
      {"2", true, 2, "    2.0000"},
      {"1.2345", true, 1.2345, "    1.2345"},
      {".5000", true, 0.5, "    0.5000"},
      {"-.0001", true, -0.0001, "   -0.0001"},
      {"-", false, 0, ""},
      {"", false, 0, ""},
      {"+2", false, 0, ""},
      {"12.34", false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("typed: [" + c.typed + "]");
    const AmountCheck check = ValidateAmount4(c.typed);
    EXPECT_EQ(check.ok, c.ok);
    if (c.ok) {
      EXPECT_EQ(check.amount, c.amount);
      EXPECT_EQ(check.display, c.display);
    }
  }
}

TEST(DateToText, FromDateNumber) {
  struct Case {
    double date_number;
    std::string text;
  };
  const Case cases[] = {
      {870315, "15.03.87"}, {50315, "15.03.05"},  {0, "00.00.00"},
      {229, "29.02.00"},    {991231, "31.12.99"}, {101, "01.01.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date_number);
    EXPECT_EQ(DateToText(c.date_number), c.text);
  }
}

TEST(DateToText, NumbersThatAreNoSixDigitDateReadAsNoDate) {
  EXPECT_EQ(DateToText(-870315.0), "00.00.00");
  EXPECT_EQ(DateToText(1000000.0), "00.00.00");
}

TEST(DateToText, FromStoredSingle) {
  struct Case {
    std::array<std::uint8_t, 4> bytes;
    std::string text;
  };
  // The last row has bytes set before a zero fourth byte, so looking for four zero bytes would not
  // be enough.
  const Case cases[] = {
      {{0xB0, 0x7A, 0x54, 0x94}, "15.03.87"},  // 870315
      {{0x00, 0x00, 0x00, 0x00}, "00.00.00"},
      {{0x12, 0x34, 0x56, 0x00}, "00.00.00"},  // exponent 0 reads as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DateToText(c.bytes.data()), c.text);
  }
}

TEST(DateToText, ReadsBackEveryValidatedDate) {
  // One table serves all the dates, though 290200 needs February at 29 just after a date in 05 set
  // it to 28; each check sets it anew.
  MonthLengthTable months = StandardMonthLengths();
  const std::string typed[] = {"150387", "150305", "290200", "311299"};
  for (const std::string& t : typed) {
    SCOPED_TRACE(t);
    const DateCheck check = ValidateDate(t, months);
    ASSERT_TRUE(check.ok);
    std::array<std::uint8_t, 4> stored{};
    EncodeSingle(check.date_number, stored.data());
    EXPECT_EQ(DateToText(stored.data()), check.text);
  }
}

}  // namespace
}  // namespace books
