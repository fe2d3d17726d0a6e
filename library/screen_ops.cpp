/*
 * Turns text and cursor moves into calls on the platform's screen. Text goes through WriteText,
 * which cuts it at the session's bell text so that a bell sounds at its place in the text, while
 * the clearing functions send their blanks straight to the screen. ShowScreenHeader combines these
 * pieces, and its order matters because later writes overlay the title box.
 */
#include "library/screen_ops.h"

#include <cmath>

namespace books {

namespace {

// Each of these is a single byte, so the length of a border string is also its width in columns.
constexpr char kTopLeft = static_cast<char>(201);
constexpr char kHorizontal = static_cast<char>(205);
constexpr char kTopRight = static_cast<char>(187);
constexpr char kVertical = static_cast<char>(186);
constexpr char kBottomLeft = static_cast<char>(200);
constexpr char kBottomRight = static_cast<char>(188);

}  // namespace

void WriteText(Context& context, const std::string& text) {
  Screen& screen = context.platform.screen;
  const std::string& bell = context.session.bell;
  std::size_t start = 0;
  while (start < text.size()) {
    // An empty bell text must skip the search: find would match it at start, the position would
    // not advance and the loop would not end. With the bell "\a", the text "AB\aCD" writes "AB",
    // rings, then writes "CD".
    std::size_t hit = bell.empty() ? std::string::npos : text.find(bell, start);
    if (hit == std::string::npos) {
      screen.Write(text.substr(start));
      return;
    }
    screen.Write(text.substr(start, hit - start));
    screen.RingBell();
    context.platform.log.Add("bell");
    start = hit + bell.size();
  }
}

void WriteAt(Context& context, int row, int column, const std::string& text) {
  AT(context, row, column);
  WriteText(context, text);
}

void RingBell(Context& context) { WriteText(context, context.session.bell); }

void EndLine(Context& context) {
  Screen& screen = context.platform.screen;
  int row = screen.CursorRow();
  screen.MoveCursor(row < kScreenRows ? row + 1 : row, 1);
}

void AT(Context& context, int row, int column) {
  context.platform.screen.MoveCursor(row, column);
  context.platform.screen.SetCursorVisible(true);
}

void ClearToEndOfLine(Context& context, int row, int column) {
  Screen& screen = context.platform.screen;
  screen.SetCursorVisible(false);
  screen.MoveCursor(row, column);
  // Column 75 gives 5 blanks, for columns 75 to 79; column 80 is not written.
  int count = 80 - column;
  if (count > 0)
    screen.Write(std::string(static_cast<std::size_t>(count), ' '));
  screen.MoveCursor(row, column);
  screen.SetCursorVisible(true);
}

void ClearToEndOfScreen(Context& context, int row, int column) {
  Screen& screen = context.platform.screen;
  screen.SetCursorVisible(false);
  screen.MoveCursor(row, column);
  // Counts the text as running on from row to row and stops at column 77 of row 24: row 23, column
  // 1 gives 80 + 78 - 1 = 157.
  int count = (24 - row) * 80 + 78 - column;
  if (count > 0)
    screen.Write(std::string(static_cast<std::size_t>(count), ' '));
  screen.MoveCursor(row, column);
  screen.SetCursorVisible(true);
}

void ClearScreen(Context& context) {
  context.platform.screen.Clear();
  context.platform.screen.MoveCursor(1, 1);
}

void SetColours(Context& context, Scheme scheme) {
  context.platform.screen.SetScheme(scheme);
}

int CentreColumn(const std::string& text, int width, int factor) {
  // The length becomes a double before the subtraction, so a text that is too long gives a
  // negative column instead of wrapping round as unsigned: 85 characters on 80 columns give -2.5,
  // which rounds to -2.
  double column = (width - static_cast<double>(text.size()) * factor) * 0.5;
  return static_cast<int>(std::floor(column + 0.5));
}

void DrawTitleBox(Context& context, const std::string& text, int row) {
  const int length = static_cast<int>(text.size());
  // A text of 17 characters starts at 63 / 2 = 31, with the sides of the box at columns 30 and 48.
  const int column = (80 - length) / 2;
  const std::string line(static_cast<std::size_t>(length), kHorizontal);
  WriteAt(context, row - 1, column - 1,
          std::string(1, kTopLeft) + line + std::string(1, kTopRight));
  WriteAt(context, row, column - 1,
          std::string(1, kVertical) +
              std::string(static_cast<std::size_t>(length), ' ') +
              std::string(1, kVertical));
  WriteAt(context, row + 1, column - 1,
          std::string(1, kBottomLeft) + line + std::string(1, kBottomRight));
  WriteAt(context, row, column, text);
  AT(context, row, 1);
}

void ShowScreenHeader(Context& context, const std::string& screen_title) {
  ClearScreen(context);
  SetColours(context, Scheme::kNormal);
  DrawTitleBox(context, " " + context.session.system_title + " ", 2);
  const std::string& date = context.session.session_date;
  if (!date.empty() && static_cast<unsigned char>(date[0]) >= '0') {
    WriteAt(context, 2, 65, "DATE " + date);
  }
  WriteAt(context, 2, 1, context.session.company_name);
  // Row 3 holds the bottom edge of the box, so the label must come after DrawTitleBox or the edge
  // would cover it.
  WriteAt(context, 3, 36, " " + context.values.version_label + " ");
  if (screen_title.empty()) return;
  const int length = static_cast<int>(screen_title.size());
  AT(context, 5, (80 - length) / 2);
  SetColours(context, Scheme::kTitle);
  WriteText(context, screen_title);
  SetColours(context, Scheme::kNormal);
}

}  // namespace books
