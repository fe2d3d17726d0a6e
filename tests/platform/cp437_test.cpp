/*
 * Checks the code page 437 conversions first against a table of chosen codes with their exact
 * characters, then by two sweeps over all 256 codes, and last on a whole string. The sweeps take
 * Cp437ToUnicode as their reference, so only the table ties codes to particular characters.
 */
#include "base/cp437.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace books {
namespace {

TEST(Cp437Test, KeyCharactersMapToTheirUnicodeForms) {
  struct Case {
    // Kept as an int so that a failure prints a number; a std::uint8_t would be streamed as a
    // character.
    int code;
    char32_t point;
    const char* utf8;
  };
  const std::vector<Case> cases = {
      {201, U'╔', "╔"},
      {205, U'═', "═"},
      {187, U'╗', "╗"},
      {186, U'║', "║"},
      {200, U'╚', "╚"},
      {188, U'╝', "╝"},
      {218, U'┌', "┌"},
      {196, U'─', "─"},
      {191, U'┐', "┐"},
      {179, U'│', "│"},
      {192, U'└', "└"},
      {217, U'┘', "┘"},
      {65, U'A', "A"},
      {32, U' ', " "},
      {0, U' ', " "},
      {1, U'☺', "☺"},
      {31, U'▼', "▼"},
      {127, U'⌂', "⌂"},
      {128, U'Ç', "Ç"},
      {156, U'£', "£"},
      {219, U'█', "█"},
      {254, U'■', "■"},
      {255, U'\u00A0', "\u00A0"},
  };
  for (const Case& c : cases) {
    const auto code = static_cast<std::uint8_t>(c.code);
    EXPECT_EQ(Cp437ToUnicode(code), c.point) << c.code;
    EXPECT_EQ(Cp437ToUtf8(code), c.utf8) << c.code;
  }
}

TEST(Cp437Test, Utf8LengthsFollowTheCodePoint) {
  for (int code = 0; code < 256; ++code) {
    const char32_t point = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    // £ is U+00A3, below 0x800, so two bytes; ═ is U+2550, so three.
    const std::size_t want = point < 0x80 ? 1 : point < 0x800 ? 2 : 3;
    EXPECT_EQ(Cp437ToUtf8(static_cast<std::uint8_t>(code)).size(), want)
        << code;
  }
  EXPECT_EQ(Cp437ToUtf8('A').size(), 1u);
  EXPECT_EQ(Cp437ToUtf8(156).size(), 2u);  // £
  EXPECT_EQ(Cp437ToUtf8(205).size(), 3u);  // ═
}

TEST(Cp437Test, EveryCodeHasItsOwnCharacterApartFromTheBlanks) {
  std::vector<char32_t> seen;
  for (int code = 0; code < 256; ++code) {
    if (code == 0 || code == 32) continue;  // both show as a space
    const char32_t point = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_NE(point, U'\0') << code;
    for (char32_t other : seen) EXPECT_NE(point, other) << code;
    seen.push_back(point);
  }
}

TEST(Cp437Test, StringsConvertByteByByte) {
  EXPECT_EQ(Cp437StringToUtf8(""), "");
  // The literal is split after \x9c because a hex escape takes in every hex digit that follows,
  // and the 5 would become part of it.
  EXPECT_EQ(Cp437StringToUtf8("\xc9\xcd\xcd\xbb ok \x9c"
                              "5"),
            "╔══╗ ok £5");
}

}  // namespace
}  // namespace books
