// The keys of a scrolling list: keys typed ahead move the window without a
// redraw and only where the last of them leaves it is drawn; keys typed
// one at a time draw at every move; a key past the end is refused, with
// the lines drawn where the window stands first.
#include "library/scroll_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screen/key_source.h"
#include "tests/library/library_fixture.h"

namespace books::testing {
namespace {

const char kPageDown = static_cast<char>(kKeyPageDown);
const char kPageUp = static_cast<char>(kKeyPageUp);

// Keys from a script, given as an operator types them: none is ever
// waiting when the program looks.
class OneAtATime : public KeySource {
 public:
  explicit OneAtATime(std::string keys) : keys_(std::move(keys)) {}
  int NextKey() override {
    return next_ < keys_.size() ? static_cast<unsigned char>(keys_[next_++])
                                : 'E';
  }

 private:
  std::string keys_;
  std::size_t next_ = 0;
};

class ScrollKeysTest : public LibraryTest {
 protected:
  ScrollKeysTest() { window.SetCount(20); }
  // The next key after scrolling, the window's top at each drawing noted.
  int Next() {
    const ScrollKeys keys{[this] { drawn_at.push_back(window.Top()); },
                          std::make_shared<const FieldHelp>(), 24, 79};
    return NextKeyAfterScrolling(context, window, keys);
  }
  ScrollWindow window{5, 3};
  std::vector<int> drawn_at;
};

TEST_F(ScrollKeysTest, KeysTypedAheadDrawOnlyWhereTheLastLeavesTheWindow) {
  SetKeys(std::string(4, kPageDown) + "X");
  EXPECT_EQ(Next(), 'X');
  EXPECT_EQ(drawn_at, (std::vector<int>{12}));
  EXPECT_EQ(Bells(), 0);
}

TEST_F(ScrollKeysTest, KeysTypedOneAtATimeDrawAtEveryMove) {
  OneAtATime keys(std::string(2, kPageDown) + kPageUp + "X");
  platform.keys = &keys;
  EXPECT_EQ(Next(), 'X');
  EXPECT_EQ(drawn_at, (std::vector<int>{3, 6, 3}));
}

TEST_F(ScrollKeysTest, AKeyPastTheEndIsRefusedAfterTheLinesAreDrawn) {
  // Six pages reach the last window (top 17); the seventh goes nowhere.
  SetKeys(std::string(7, kPageDown) + "X");
  EXPECT_EQ(Next(), 'X');
  EXPECT_EQ(drawn_at, (std::vector<int>{17}));
  EXPECT_EQ(Bells(), 1);
  const std::vector<std::string>& events = platform.log.Events();
  EXPECT_NE(std::find(events.begin(), events.end(),
                      "hint There are no more lines that way"),
            events.end());
}

}  // namespace
}  // namespace books::testing
