// The real terminal: ncursesw presents the screen model and delivers keys.
// One object owns the terminal and restores it on every way out: normal
// exit, Ctrl-C, termination signals and fatal errors.
#pragma once

#include <memory>

#include "screen/key_source.h"
#include "screen/screen.h"

namespace books {

class Terminal : public KeySource {
 public:
  // Takes over the terminal (keys one at a time, no echo). Throws
  // std::runtime_error, the terminal given back, when it cannot be used:
  // TERM unknown, or a terminal that cannot place the cursor (TERM=dumb).
  explicit Terminal(const Screen& screen);
  ~Terminal() override;  // restores the terminal
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Presents the screen (and rings the terminal's bell for every bell rung
  // on the screen since the last call), then waits for one key. Backspace
  // (127 or 8) arrives as 8, Enter as 13; F1, cursor up and down, Page Up
  // and Page Down as the codes of key_source.h; other cursor and function
  // keys as code 0, which the programs refuse. Row 25 shows the screen's
  // help line; a terminal of 24 rows shows rows 1 to 24, with a new help
  // line message (a refusal's reason, news of a print run) over row 24
  // until the next key puts the row back. While the
  // terminal is smaller than 80 x 24 (80 x 25 for a program that draws on
  // row 25) a message asks for a larger one instead.
  int NextKey() override;

  // Presents the screen without waiting.
  void Present() override;
  // Keys typed ahead still unread on the terminal's input.
  bool KeyWaiting() override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace books
