/*
 * Checks the screen drawing by reading characters, colour schemes and the cursor back from
 * platform.screen. Rows and columns count from 1, and Cols takes in both its end columns. The
 * tests change session fields and then draw; company name and date take effect in the existing
 * context, while the version label cases run ProgramStart on a new one.
 */
#include "library/screen_ops.h"

#include <gtest/gtest.h>

#include "tests/library/library_fixture.h"

namespace books::testing {
namespace {

using ScreenOpsTest = LibraryTest;

TEST_F(ScreenOpsTest, HeaderBoxesTheSystemTitleWithTheVersionOnItsBottomLine) {
  session.system_title = "ACCOUNTS SYST";  // 13 characters
  ShowScreenHeader(context, "STOCK CONTROL MAIN MENU");
  // The 13 characters, a blank on each side and the two borders make 17 columns, 31 to 47. The
  // seven characters of the version leave four line characters on either side of it.
  EXPECT_EQ(Cols(1, 31, 47), "╔═══════════════╗");
  EXPECT_EQ(Cols(2, 31, 47), "║ ACCOUNTS SYST ║");
  EXPECT_EQ(Cols(3, 31, 47), "╚════ v4.00 ════╝");
  EXPECT_EQ(Cols(3, 36, 42), " v4.00 ");
  EXPECT_EQ(Cols(2, 1, 16), "TEST COMPANY LTD");
  EXPECT_EQ(Cols(2, 65, 77), "DATE 15.03.87");
  EXPECT_EQ(Cols(5, 28, 50), "STOCK CONTROL MAIN MENU");
  // RowSchemes is indexed from 0, so index 27 is column 28 and index 50 is the first column after
  // the title.
  EXPECT_EQ(platform.screen.RowSchemes(5).substr(27, 23), std::string(23, 'T'));
  EXPECT_EQ(platform.screen.RowSchemes(5)[50], 'N');
  EXPECT_EQ(platform.screen.CurrentScheme(), Scheme::kNormal);
}

TEST_F(ScreenOpsTest, VersionLabelFollowsOption45) {
  struct Case {
    std::string options;
    VersionLabels labels;
    std::string shown;
  } cases[] = {
      {std::string(44, 'Y') + "3", {}, " v2.00 "},
      {std::string(44, 'Y') + "2", {}, " v4.00 "},
      {"YYY", {}, " v4.00 "},
      {std::string(44, 'Y') + "3", {"v1.01", "v3.40"}, " v1.01 "},
      {"", {"v1.01", "v3.40"}, " v3.40 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    session.installation_options = c.options;
    Context fresh(session, platform, "TEST");
    ProgramStart(fresh, c.labels);
    ShowScreenHeader(fresh, "");
    EXPECT_EQ(Cols(3, 36, 42), c.shown);
  }
}

TEST_F(ScreenOpsTest, DateIsShownOnlyWhenItStartsAtOrAfterZero) {
  struct Case {
    // Only the first character counts: a blank and "/" sort before "0" in ASCII, while "A" sorts
    // after it and is shown although it is no date.
    std::string date;
    bool shown;
  } cases[] = {{"15.03.87", true},  {"", false},        {" 5.03.87", false},
               {"/5.03.87", false}, {"05.03.87", true}, {"A", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    session.session_date = c.date;
    // Cases share one screen, so a header without a date must also remove the date left by the one
    // before.
    ShowScreenHeader(context, "");
    EXPECT_EQ(Cols(2, 65, 69) == "DATE ", c.shown);
  }
}

TEST_F(ScreenOpsTest, LongCompanyNameOverwritesTheBox) {
  session.company_name = std::string(40, 'X');
  ShowScreenHeader(context, "");
  EXPECT_EQ(Cols(2, 1, 40), std::string(40, 'X'));
  // Only row 2 is overwritten, which needs the name to be written after the box; the corner above
  // it stays.
  EXPECT_EQ(Cols(1, 30, 30), "╔");
  EXPECT_EQ(Cols(2, 30, 30), "X");
}

TEST_F(ScreenOpsTest, ClearToEndOfLineLeavesTheLastColumn) {
  for (int row = 10; row <= 10; ++row) {
    AT(context, row, 1);
    WriteText(context, std::string(80, '#'));
  }
  ClearToEndOfLine(context, 10, 30);
  // Columns 30 to 79 are blanked, 50 in all, and column 80 keeps its character.
  EXPECT_EQ(Row(10), std::string(29, '#') + std::string(50, ' ') + "#");
  EXPECT_EQ(platform.screen.CursorRow(), 10);
  EXPECT_EQ(platform.screen.CursorColumn(), 30);
  EXPECT_TRUE(platform.screen.CursorVisible());
}

TEST_F(ScreenOpsTest, ClearToEndOfScreenStopsAtRow24Column77) {
  for (int row = 1; row <= 25; ++row) {
    AT(context, row, 1);
    // Row 25 is filled only to column 79, hence the blank at the end of its expected text.
    WriteText(context, std::string(row == 25 ? 79 : 80, '#'));
  }
  ClearToEndOfScreen(context, 7, 1);
  EXPECT_EQ(Row(6), std::string(80, '#'));
  EXPECT_EQ(Row(7), std::string(80, ' '));
  EXPECT_EQ(Row(23), std::string(80, ' '));
  EXPECT_EQ(Row(24), std::string(77, ' ') + "###");
  EXPECT_EQ(Row(25), std::string(79, '#') + " ");
}

TEST(CentreColumnTest, CentresByWidthAndFactor) {
  struct Case {
    int length, width, factor, column;
  } cases[] = {
      {20, 80, 1, 30}, {20, 80, 2, 20}, {19, 80, 1, 31},
      {0, 80, 1, 40},  {41, 80, 2, -1}, {80, 80, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(CentreColumn(std::string(static_cast<std::size_t>(c.length), 'x'),
                           c.width, c.factor),
              c.column);
  }
}

TEST_F(ScreenOpsTest, DrawTitleBoxCentresAndLeavesTheCursorAtColumn1) {
  DrawTitleBox(context, "ABCD", 10);  // the title from column 38
  EXPECT_EQ(Cols(9, 37, 42), "╔════╗");
  EXPECT_EQ(Cols(10, 37, 42), "║ABCD║");
  EXPECT_EQ(Cols(11, 37, 42), "╚════╝");
  EXPECT_EQ(platform.screen.CursorRow(), 10);
  EXPECT_EQ(platform.screen.CursorColumn(), 1);
}

TEST_F(ScreenOpsTest, BellTextRingsAndIsNotDrawnWhereverItIsWritten) {
  session.bell = "\a";
  // The bell character takes no column: "X" lands in column 12, directly after "DISK".
  WriteAt(context, 22, 1, "INSERT DISK\aX");
  EXPECT_EQ(Cols(22, 1, 13), "INSERT DISKX ");
  EXPECT_EQ(Bells(), 1);
  ASSERT_FALSE(platform.log.Events().empty());
  EXPECT_EQ(platform.log.Events().back(), "bell");
}

TEST_F(ScreenOpsTest, CursorLeftCharacterMovesBack) {
  WriteAt(context, 4, 10, "AB");
  // After "AB" the cursor is at column 12; two moves left bring it to 10, where "Z" replaces "A".
  WriteText(context, session.cursor_left + session.cursor_left + "Z");
  EXPECT_EQ(Cols(4, 10, 11), "ZB");
}

}  // namespace
}  // namespace books::testing
