/*
 * Checks a screen of 25 rows by 80 columns, counted from 1, whose cells each hold a character code
 * and a colour scheme. Writing puts characters at the cursor in the current scheme and moves the
 * cursor on; the tests then read the result back by cell, by row or as a whole dump. Each test
 * builds its own Screen, so none depends on another's state or order.
 */
#include "screen/screen.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace books {
namespace {

TEST(ScreenCursorTest, WrapsAfterColumnEighty) {
  Screen screen;
  // Three characters from column 79 fill 79 and 80 and then column 1 of row 4, leaving the cursor
  // at column 2.
  screen.MoveCursor(3, 79);
  screen.Write("ABC");
  EXPECT_EQ(screen.At(3, 79).code, 'A');
  EXPECT_EQ(screen.At(3, 80).code, 'B');
  EXPECT_EQ(screen.At(4, 1).code, 'C');
  EXPECT_EQ(screen.CursorRow(), 4);
  EXPECT_EQ(screen.CursorColumn(), 2);
}

TEST(ScreenCursorTest, BottomRightCornerIsDrawnWithoutScrolling) {
  Screen screen;
  screen.MoveCursor(1, 1);
  screen.Write("top");
  screen.MoveCursor(25, 80);
  // The cursor has no next cell here, so it stays on the corner, and the next character replaces
  // this one instead of wrapping or pushing the rows up.
  screen.PutCharacter('X');
  EXPECT_EQ(screen.At(25, 80).code, 'X');
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(screen.CursorColumn(), 80);
  screen.PutCharacter('Y');  // overwrites the corner
  EXPECT_EQ(screen.At(25, 80).code, 'Y');
  EXPECT_EQ(screen.At(25, 79).code, ' ');
  EXPECT_EQ(screen.RowText(1).substr(0, 3), "top");  // nothing scrolled
}

TEST(ScreenCursorTest, PositionsAreClampedOntoTheScreen) {
  struct Case {
    int row, column, want_row, want_column;
  };
  const std::vector<Case> cases = {
      {0, 0, 1, 1},      {-5, 40, 1, 40}, {26, 81, 25, 80},
      {12, 200, 12, 80}, {30, -1, 25, 1}, {7, 9, 7, 9},
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.MoveCursor(c.row, c.column);
    EXPECT_EQ(screen.CursorRow(), c.want_row) << c.row << "," << c.column;
    EXPECT_EQ(screen.CursorColumn(), c.want_column) << c.row << "," << c.column;
  }
}

TEST(ScreenCursorTest, CursorLeftWrapsBackOverTheRowStart) {
  Screen screen;
  screen.MoveCursor(5, 2);
  // From column 2 the first step reaches column 1 and the second goes to column 80 of the row
  // above. At 1,1 there is no row above, so the cursor stays put.
  screen.CursorLeft();
  screen.CursorLeft();
  EXPECT_EQ(screen.CursorRow(), 4);
  EXPECT_EQ(screen.CursorColumn(), 80);
  screen.MoveCursor(1, 1);
  screen.CursorLeft();
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(ScreenWriteTest, CodeTwentyNineMovesLeftAndOverwrites) {
  Screen screen;
  screen.MoveCursor(2, 10);
  // A and B take columns 10 and 11, two steps left return from 12 to 10, and C replaces A. The
  // literal is split because C is a hex digit and would otherwise be read as part of the escape.
  screen.Write(
      "AB\x1d\x1d"
      "C");
  // Row strings count from 0, so offset 9 is column 10.
  EXPECT_EQ(screen.RowBytes(2).substr(9, 2), "CB");
  EXPECT_EQ(screen.CursorColumn(), 11);
}

TEST(ScreenWriteTest, OtherControlCodesAreNotDrawn) {
  Screen screen;
  screen.MoveCursor(1, 1);
  std::string bytes = "A";
  for (int code = 0; code < 32; ++code) {
    // Code 29 is left out because it moves the cursor. The rest, among them zero, line feed and
    // carriage return, must neither draw nor move, so B lands right beside A.
    if (code != 29) bytes += static_cast<char>(code);
  }
  bytes += "B";
  screen.Write(bytes);
  EXPECT_EQ(screen.RowBytes(1).substr(0, 3), "AB ");
  EXPECT_EQ(screen.CursorColumn(), 3);
}

TEST(ScreenWriteTest, HighCodesAreDrawnAsTheirCharacters) {
  Screen screen;
  screen.Write("\xc9\xcd\xbb\x7f");
  EXPECT_EQ(screen.RowBytes(1).substr(0, 4), "\xc9\xcd\xbb\x7f");
  // RowBytes gives the codes as written, RowText their code page 437 characters in UTF-8. These
  // four take three bytes each, hence 12.
  EXPECT_EQ(screen.RowText(1).substr(0, 12), "╔═╗⌂");
}

TEST(ScreenSchemeTest, EachCellKeepsTheSchemeItWasDrawnIn) {
  Screen screen;
  screen.Write("n");
  screen.SetScheme(Scheme::kBright);
  screen.Write("b");
  screen.SetScheme(Scheme::kReverse);
  screen.Write("r");
  screen.SetScheme(Scheme::kTitle);
  screen.Write("t");
  screen.SetScheme(Scheme::kNormal);
  screen.Write("n");
  // The sixth letter belongs to a cell never written to, which is blank in the normal scheme.
  EXPECT_EQ(screen.RowSchemes(1).substr(0, 6), "NBRTNN");
  EXPECT_EQ(screen.At(1, 3).scheme, Scheme::kReverse);
}

TEST(ScreenSchemeTest, ClearBlanksEverythingAndHomesTheCursor) {
  Screen screen;
  screen.SetScheme(Scheme::kReverse);
  screen.MoveCursor(10, 10);
  screen.Write("XYZ");
  screen.Clear();
  EXPECT_EQ(screen.RowBytes(10), std::string(80, ' '));
  // The cells go back to normal even though reverse was the current scheme when Clear was called.
  EXPECT_EQ(screen.RowSchemes(10), std::string(80, 'N'));
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(ScreenDumpTest, TwentyFiveTextLinesThenTwentyFiveSchemeLines) {
  Screen screen;
  screen.MoveCursor(1, 1);
  screen.Write("\xc9\xcd\xbb");
  screen.MoveCursor(25, 78);
  screen.SetScheme(Scheme::kTitle);
  screen.Write("END");
  const std::string dump = screen.Dump();
  ASSERT_FALSE(dump.empty());
  EXPECT_EQ(dump.back(), '\n');

  std::vector<std::string> lines;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 50u);
  EXPECT_EQ(lines[0], "╔═╗" + std::string(77, ' '));
  EXPECT_EQ(lines[24], std::string(77, ' ') + "END");
  // Only the scheme lines have a fixed byte length, one letter per cell; a text line grows with
  // UTF-8, as the three box characters of the first line take nine bytes.
  for (int i = 25; i < 50; ++i) EXPECT_EQ(lines[i].size(), 80u) << i;
  EXPECT_EQ(lines[25], std::string(80, 'N'));
  EXPECT_EQ(lines[49], std::string(77, 'N') + "TTT");
}

TEST(ScreenGenerationTest, ChangesAdvanceTheGeneration) {
  Screen screen;
  // Only growth is checked, against a value read just before each change, so the size of the step
  // is left open.
  auto last = screen.Generation();
  screen.Write("A");
  EXPECT_GT(screen.Generation(), last);
  last = screen.Generation();
  screen.MoveCursor(3, 3);
  EXPECT_GT(screen.Generation(), last);
  last = screen.Generation();
  screen.Clear();
  EXPECT_GT(screen.Generation(), last);
}

TEST(ScreenRestoreTest, PutsTheCopyBackWithoutWindingBackBellsOrChanges) {
  Screen screen;
  screen.MoveCursor(10, 20);
  screen.SetScheme(Scheme::kBright);
  screen.Write("ANSWER");
  const Screen saved = screen;
  screen.MoveCursor(5, 5);
  screen.SetScheme(Scheme::kReverse);
  // From 5,5 these 200 characters fill 76 cells of row 5, 80 of row 6 and 44 of row 7, moving the
  // cursor well away from where the copy has it.
  screen.Write(std::string(200, '#'));
  screen.SetCursorVisible(false);
  screen.RingBell();
  const auto generation = screen.Generation();
  screen.Restore(saved);
  EXPECT_EQ(screen.Dump(), saved.Dump());
  EXPECT_EQ(screen.CursorRow(), 10);
  // ANSWER started at column 20 and is six characters long.
  EXPECT_EQ(screen.CursorColumn(), 26);
  EXPECT_TRUE(screen.CursorVisible());
  EXPECT_EQ(screen.CurrentScheme(), Scheme::kBright);
  // A presenter that drew the window must draw again.
  EXPECT_GT(screen.Generation(), generation);
  // The copy was taken before the bell rang, so its own count would be 0; Restore keeps the live
  // count.
  EXPECT_EQ(screen.BellCount(), 1);
}

TEST(ScreenLastRowTest, TellsWhetherRow25HoldsAnything) {
  Screen screen;
  screen.MoveCursor(24, 1);
  screen.Write(std::string(80, 'x'));  // the cursor wraps onto row 25
  // The cursor standing on row 25 does not count as use; a character drawn there does.
  EXPECT_FALSE(screen.LastRowUsed());
  screen.Write("y");
  EXPECT_TRUE(screen.LastRowUsed());
  screen.Clear();
  EXPECT_FALSE(screen.LastRowUsed());
  screen.SetHelpLine("news");
  // The help line is kept apart from the cells, so it neither marks the row as used nor appears in
  // its text.
  EXPECT_FALSE(screen.LastRowUsed());
  EXPECT_EQ(screen.RowText(25), std::string(80, ' '));
}

}  // namespace
}  // namespace books
