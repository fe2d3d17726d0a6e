// The 80 x 25 text screen that every program writes to. The real terminal
// only presents this model, and tests read it back as text.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace books {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

// The four colour schemes of the system. Every highlight ends by switching
// back to kNormal.
enum class Scheme : std::uint8_t { kNormal, kBright, kReverse, kTitle };

// The letter a scheme is dumped as: N, B, R or T.
char SchemeLetter(Scheme scheme);

struct Cell {
  std::uint8_t code = ' ';  // code page 437 character
  Scheme scheme = Scheme::kNormal;
};

class Screen {
 public:
  Screen();

  // Places the cursor; rows and columns count from 1. Positions outside the
  // screen are clamped onto it.
  void MoveCursor(int row, int column);
  int CursorRow() const { return row_; }
  int CursorColumn() const { return column_; }
  void SetCursorVisible(bool visible) { cursor_visible_ = visible; }
  bool CursorVisible() const { return cursor_visible_; }

  void SetScheme(Scheme scheme) { scheme_ = scheme; }
  Scheme CurrentScheme() const { return scheme_; }

  // Draws one code page 437 character at the cursor in the current scheme
  // and advances the cursor. After column 80 the cursor wraps to column 1 of
  // the next row. The bottom right corner is drawn, but the screen never
  // scrolls: the cursor then stays in the corner and the next character
  // overwrites it.
  void PutCharacter(std::uint8_t code);

  // Moves the cursor one column left. From column 1 it goes back to column
  // 80 of the row above, undoing the wrap of PutCharacter, so that a field
  // drawn up to column 80 is stepped back over correctly; at row 1,
  // column 1 it stays.
  void CursorLeft();

  // Writes bytes as on the original text screen: code 29 moves the cursor
  // left, other control codes (0 to 31) are not drawn, everything else is
  // drawn as its code page 437 character.
  void Write(const std::string& bytes);

  void Clear();
  void RingBell() { ++bell_count_; }
  long BellCount() const { return bell_count_; }

  const Cell& At(int row, int column) const;

  // Row as 80 characters of UTF-8 (box characters as Unicode box drawing).
  std::string RowText(int row) const;
  // Row as 80 raw code page 437 bytes.
  std::string RowBytes(int row) const;
  // Row as 80 scheme letters.
  std::string RowSchemes(int row) const;
  // 25 lines of text followed by 25 lines of scheme letters, each ended by
  // a line feed: the form the headless --screen file takes.
  std::string Dump() const;

  // Puts back the cells, cursor and scheme of a copy taken earlier (a
  // window drawn over the screen is taken away again). The bells rung and
  // the change count go on from their present values.
  void Restore(const Screen& saved);

  // The help line: a line of news or of the reason for a refusal, shown by
  // the terminal under the programs' rows. It is not a part of the cells:
  // programs never draw it and the dump leaves it out.
  void SetHelpLine(const std::string& text);
  const std::string& HelpLine() const { return help_line_; }

  // Whether anything has been drawn on row 25 since the screen was last
  // cleared. A terminal of 24 rows can show everything else.
  bool LastRowUsed() const { return last_row_used_; }

  // Counts changes, so that a presenter can tell whether to redraw.
  unsigned long Generation() const { return generation_; }

 private:
  std::array<std::array<Cell, kScreenColumns>, kScreenRows> cells_{};
  int row_ = 1;
  int column_ = 1;
  bool cursor_visible_ = true;
  Scheme scheme_ = Scheme::kNormal;
  long bell_count_ = 0;
  unsigned long generation_ = 0;
  std::string help_line_;
  bool last_row_used_ = false;
};

}  // namespace books
