// The keys of a screen that lists more lines than it has rows, read in one
// way by every such screen: the cursor and page keys move its window, keys
// typed ahead (a page key held down) move it without a redraw and only the
// place the last of them leaves it is drawn, and a key that would move it
// past either end is refused in words.
#pragma once

#include <functional>
#include <memory>

#include "library/context.h"
#include "library/field_help.h"
#include "library/scroll_window.h"

namespace books {

struct ScrollKeys {
  // Draws the lines where the window stands.
  std::function<void()> draw_lines;
  // The screen's F1 help, made once for all its keys.
  std::shared_ptr<const FieldHelp> help;
  // Where the cursor waits for each key.
  int cursor_row = 0;
  int cursor_column = 0;
};

// Reads keys until one is not a scroll key, and returns it with the lines
// drawn where the window then stands. The lines are drawn already when it
// is called.
int NextKeyAfterScrolling(Context& context, ScrollWindow& window,
                          const ScrollKeys& keys);

}  // namespace books
