/*
 * Holds the index of the top line between 0 and Last(), the same clamp following every change of
 * position or count.
 */
#include "library/scroll_window.h"

#include <algorithm>

#include "screen/key_source.h"

namespace books {

void ScrollWindow::SetCount(int count) {
  count_ = std::max(count, 0);
  top_ = std::clamp(top_, 0, Last());
}

ScrollWindow::Move ScrollWindow::Take(int key) {
  int step = 0;
  if (key == kKeyUp) step = -1;
  if (key == kKeyDown) step = 1;
  if (key == kKeyPageUp) step = -rows_;
  if (key == kKeyPageDown) step = rows_;
  if (step == 0) return Move::kNotAScrollKey;
  // With 40 lines and 13 rows Last() is 27: Page Down from 20 gives 33, clamped to 27, which
  // counts as moved; the next Page Down is kAtEnd.
  const int moved = std::clamp(top_ + step, 0, Last());
  if (moved == top_) return Move::kAtEnd;
  top_ = moved;
  return Move::kMoved;
}

void ScrollWindow::ShowFrom(int index) { top_ = std::clamp(index, 0, Last()); }

std::string ScrollWindow::Position() const {
  if (count_ == 0) return "No lines";
  const int last_shown = std::min(top_ + rows_, count_);
  return "Lines " + std::to_string(top_ + 1) + " to " +
         std::to_string(last_shown) + " of " + std::to_string(count_);
}

}  // namespace books
