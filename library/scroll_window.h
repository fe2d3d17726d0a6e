// A window of screen rows over a list of lines too long for it, moved by
// the cursor keys a line at a time and by Page Up and Page Down a window at
// a time. It keeps only where it stands; the program draws the lines.
#pragma once

#include <string>

namespace books {

class ScrollWindow {
 public:
  ScrollWindow(int first_row, int rows) : first_row_(first_row), rows_(rows) {}

  enum class Move { kNotAScrollKey, kMoved, kAtEnd };

  // Sets how many lines the list has, keeping the window within them.
  void SetCount(int count);
  // Moves the window for a cursor or page key; kAtEnd when it is already
  // as far as it goes that way (the program refuses the key).
  Move Take(int key);
  // Puts line `index` (from 0) at the top, or as near as a full window
  // allows.
  void ShowFrom(int index);
  void ShowLast() { ShowFrom(count_); }

  int FirstRow() const { return first_row_; }
  int Rows() const { return rows_; }
  int Top() const { return top_; }
  int Count() const { return count_; }
  // Where the window stands, in words: "Lines 1 to 13 of 40", "No lines".
  std::string Position() const;

 private:
  int Last() const { return count_ > rows_ ? count_ - rows_ : 0; }

  int first_row_;
  int rows_;
  int top_ = 0;
  int count_ = 0;
};

}  // namespace books
