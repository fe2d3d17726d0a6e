// Where keys come from: the terminal, or a script of key codes in headless
// mode. Keys are single codes 0 to 255; Enter is 13, backspace 8.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace books {

// Keys that have no character of their own arrive as these codes, in the
// terminal and in key files alike. The codes are control codes that no
// other key uses.
inline constexpr int kKeyHelp = 17;      // F1
inline constexpr int kKeyUp = 18;        // cursor up
inline constexpr int kKeyDown = 19;      // cursor down
inline constexpr int kKeyPageUp = 20;    // Page Up
inline constexpr int kKeyPageDown = 21;  // Page Down

// Thrown when a program waits for a key and a scripted key source has none
// left. The session then ends with exit status 3.
struct KeysExhausted {};

class KeySource {
 public:
  virtual ~KeySource() = default;
  // Waits for the next key and returns its code.
  virtual int NextKey() = 0;
  // Shows the screen as it stands without waiting for a key, for news the
  // operator must see while the program waits on something else. Keys
  // from a script have nobody to show it to.
  virtual void Present() {}
  // Whether a key has been typed that the program has not yet taken, so
  // that a screen that scrolls may draw only the place the last of them
  // leaves it. False when it cannot be told: the screen is then drawn at
  // every key, as ever.
  virtual bool KeyWaiting() { return false; }
};

// Keys from a byte string, one byte per key.
class ScriptKeySource : public KeySource {
 public:
  explicit ScriptKeySource(std::string keys) : keys_(std::move(keys)) {}
  int NextKey() override;
  bool KeyWaiting() override { return next_ < keys_.size(); }
  std::size_t Remaining() const { return keys_.size() - next_; }

 private:
  std::string keys_;
  std::size_t next_ = 0;
};

}  // namespace books
