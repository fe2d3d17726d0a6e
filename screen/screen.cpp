/*
 * Keeps a text screen in memory as cells of character code and colour scheme, with a cursor
 * counted from 1. Write sorts bytes into printable characters and cursor moves; the Row methods
 * and Dump read the cells back. Changes to the cells, cursor or help line advance generation_, so
 * a reader can tell that the screen has moved on.
 */
#include "screen/screen.h"

#include <algorithm>

#include "base/cp437.h"

namespace books {
namespace {

constexpr std::uint8_t kCursorLeftCode = 29;
constexpr std::uint8_t kFirstPrintableCode = 32;

// Positions off the screen are pulled to the nearest edge, so row 0 becomes 1 and the cell indexes
// stay in range.
int ClampRow(int row) { return std::clamp(row, 1, kScreenRows); }
int ClampColumn(int column) { return std::clamp(column, 1, kScreenColumns); }

}  // namespace

char SchemeLetter(Scheme scheme) {
  switch (scheme) {
    case Scheme::kNormal:
      return 'N';
    case Scheme::kBright:
      return 'B';
    case Scheme::kReverse:
      return 'R';
    case Scheme::kTitle:
      return 'T';
  }
  return 'N';
}

Screen::Screen() = default;

void Screen::MoveCursor(int row, int column) {
  row_ = ClampRow(row);
  column_ = ClampColumn(column);
  ++generation_;
}

void Screen::PutCharacter(std::uint8_t code) {
  cells_[row_ - 1][column_ - 1] = Cell{code, scheme_};
  // Stays set until Clear or Restore, even if the row is overwritten with blanks.
  if (row_ == kScreenRows) last_row_used_ = true;
  if (column_ < kScreenColumns) {
    ++column_;
  } else if (row_ < kScreenRows) {
    ++row_;
    column_ = 1;
  }
  // In the bottom right corner the cursor stays put: the screen never
  // scrolls.
  ++generation_;
}

// Steps back from column 1 to the end of the row above; at the top left it stays.
void Screen::CursorLeft() {
  if (column_ > 1) {
    --column_;
  } else if (row_ > 1) {
    --row_;
    column_ = kScreenColumns;
  }
  ++generation_;
}

void Screen::Write(const std::string& bytes) {
  for (char byte : bytes) {
    const auto code = static_cast<std::uint8_t>(byte);
    // Control codes other than this one are dropped without moving the cursor.
    if (code == kCursorLeftCode) {
      CursorLeft();
    } else if (code >= kFirstPrintableCode) {
      PutCharacter(code);
    }
  }
}

void Screen::Clear() {
  for (auto& row : cells_) row.fill(Cell{});
  row_ = 1;
  column_ = 1;
  last_row_used_ = false;
  ++generation_;
}

void Screen::Restore(const Screen& saved) {
  cells_ = saved.cells_;
  row_ = saved.row_;
  column_ = saved.column_;
  cursor_visible_ = saved.cursor_visible_;
  scheme_ = saved.scheme_;
  last_row_used_ = saved.last_row_used_;
  // Counts on rather than taking the saved number, which a reader may already have seen. The help
  // line is left as it is.
  ++generation_;
}

void Screen::SetHelpLine(const std::string& text) {
  // An unchanged text must not pass for a change of the screen.
  if (text == help_line_) return;
  help_line_ = text;
  ++generation_;
}

const Cell& Screen::At(int row, int column) const {
  return cells_[ClampRow(row) - 1][ClampColumn(column) - 1];
}

std::string Screen::RowText(int row) const {
  return Cp437StringToUtf8(RowBytes(row));
}

// Gives the raw codes, one byte per column; RowText turns them into UTF-8, where a character may
// take several.
std::string Screen::RowBytes(int row) const {
  std::string bytes;
  bytes.reserve(kScreenColumns);
  for (const Cell& cell : cells_[ClampRow(row) - 1]) {
    bytes += static_cast<char>(cell.code);
  }
  return bytes;
}

std::string Screen::RowSchemes(int row) const {
  std::string letters;
  letters.reserve(kScreenColumns);
  for (const Cell& cell : cells_[ClampRow(row) - 1]) {
    letters += SchemeLetter(cell.scheme);
  }
  return letters;
}

// All the rows of text come first, then as many rows of scheme letters.
std::string Screen::Dump() const {
  std::string dump;
  for (int row = 1; row <= kScreenRows; ++row) dump += RowText(row) + '\n';
  for (int row = 1; row <= kScreenRows; ++row) dump += RowSchemes(row) + '\n';
  return dump;
}

}  // namespace books
