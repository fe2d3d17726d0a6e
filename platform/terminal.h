// The real terminal: ncursesw presents the screen model and delivers keys.
// One object owns the terminal and restores it on every way out: normal
// exit, Ctrl-C, termination signals and fatal errors.
#pragma once

#include <memory>

#include "platform/key_source.h"
#include "platform/screen.h"

namespace books {

class Terminal : public KeySource {
 public:
  // Takes over the terminal (keys one at a time, no echo).
  explicit Terminal(const Screen& screen);
  ~Terminal() override;  // restores the terminal
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Presents the screen (and rings the terminal's bell for every bell rung
  // on the screen since the last call), then waits for one key. Backspace
  // (127 or 8) arrives as 8, Enter as 13; cursor and function keys arrive
  // as code 0, which the programs refuse. While the terminal is smaller
  // than 80 x 25 a message asks for a larger one instead.
  int NextKey() override;

  // Presents the screen without waiting.
  void Present();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace books
