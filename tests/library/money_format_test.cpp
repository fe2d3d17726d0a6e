/*
 * Checks the money formatting that works through a Context: the sign suffix, the bell on a size
 * error, rounding and the free-memory display. Tests change context.values between calls, so the
 * order of the expectations matters.
 */
#include "library/money_format.h"

#include <gtest/gtest.h>

#include "library/screen_ops.h"
#include "tests/library/library_fixture.h"

namespace books::testing {
namespace {

using MoneyFormatTest = LibraryTest;

TEST_F(MoneyFormatTest, SignedTextCarriesTheSuffixOfTheSign) {
  EXPECT_EQ(FormatMoneySigned(context, -12.5), "     12.50 Cr");
  EXPECT_EQ(FormatMoneySigned(context, 12.5), "     12.50 Dr");
  EXPECT_EQ(FormatMoneySigned(context, 0), "      0.00   ");
  // The first entry serves negative amounts. With one character instead of three the text shrinks
  // from 13 to 11 characters.
  context.values.sign_suffixes = {"-", " ", " "};
  EXPECT_EQ(FormatMoneySigned(context, -3), "      3.00-");
}

TEST_F(MoneyFormatTest, SizeErrorRingsTheBellAndKeepsTheSuffix) {
  EXPECT_EQ(FormatMoney(context, 9999999.99), "9999999.99");
  EXPECT_EQ(Bells(), 0);
  EXPECT_EQ(FormatMoneySigned(context, -10000000), "SIZE ERROR Cr");
  EXPECT_EQ(Bells(), 1);
  // The raised limit admits 12345678.9 but leaves the four-decimal form failing at 100000.
  context.values.money_size_limit = 100000000.0;
  EXPECT_EQ(FormatMoney(context, 12345678.9), "12345678.9");
  EXPECT_EQ(FormatMoney4(context, 100000), "SIZE ERROR");
  EXPECT_EQ(Bells(), 2);
}

TEST_F(MoneyFormatTest, RoundedMoneyIsTheShownFigureWithItsSign) {
  EXPECT_DOUBLE_EQ(RoundedMoney(context, -2.345), -2.34);
  EXPECT_DOUBLE_EQ(RoundedMoney(context, 2.346), 2.35);
  EXPECT_DOUBLE_EQ(RoundedMoney(context, 0.004), 0.0);
}

TEST_F(MoneyFormatTest, FreeMemoryShowsOnRow3WithoutMovingTheCursor) {
  context.values.show_free_memory = true;
  AT(context, 12, 40);
  FormatMoney(context, 1);
  // Columns 9 to 13, between the two pieces of text, are not compared.
  EXPECT_EQ(Cols(3, 1, 8), "[Free = ");
  EXPECT_EQ(Cols(3, 14, 15), " ]");
  EXPECT_EQ(platform.screen.CursorRow(), 12);
  EXPECT_EQ(platform.screen.CursorColumn(), 40);
}

}  // namespace
}  // namespace books::testing
