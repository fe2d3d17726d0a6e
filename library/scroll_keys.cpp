/*
 * Feeds each key to the window's Take and puts off draw_lines while more keys wait, so a burst of
 * scroll keys ends in one redraw.
 */
#include "library/scroll_keys.h"

#include "library/field_input.h"
#include "library/help_line.h"
#include "library/screen_ops.h"

namespace books {

int NextKeyAfterScrolling(Context& context, ScrollWindow& window,
                          const ScrollKeys& keys) {
  // Whether the lines are still to be drawn where the window now stands.
  bool stale = false;
  for (;;) {
    if (stale && !context.platform.keys->KeyWaiting()) {
      keys.draw_lines();
      stale = false;
    }
    AT(context, keys.cursor_row, keys.cursor_column);
    SetFieldHelp(context, keys.help);
    const int key = WaitForKey(context);
    const ScrollWindow::Move move = window.Take(key);
    if (move == ScrollWindow::Move::kMoved) {
      stale = true;
      continue;
    }
    // Still stale here when this key was already waiting and the redraw above was skipped; the
    // refusal or the caller must find the current lines on the screen.
    if (stale) {
      keys.draw_lines();
      stale = false;
    }
    if (move == ScrollWindow::Move::kAtEnd) {
      RefuseAnswer(context, "There are no more lines that way");
      continue;
    }
    return key;
  }
}

}  // namespace books
