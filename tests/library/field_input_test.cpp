/*
 * Types scripted keys into InputField and EnterDate and checks the answer together with what stays
 * on the screen, its schemes, the cursor and the count of bells. An Enter in the script ends a
 * field; a script without one throws and leaves the field half typed for the test to look at.
 * Context and screen last for a whole test, so values and text carry over from one call to the
 * next.
 */
#include "library/field_input.h"

#include <gtest/gtest.h>

#include "library/screen_ops.h"
#include "tests/library/library_fixture.h"

namespace books::testing {
namespace {

class FieldInputTest : public LibraryTest {
 protected:
  std::string Answer(int width, const std::string& keys,
                     PreRead pre_read = PreRead::kOff, int row = 10,
                     int column = 20) {
    SetKeys(keys);
    // InputField draws its field where the cursor stands, so the cursor is placed first.
    AT(context, row, column);
    return InputField(context, width, pre_read);
  }
};

TEST_F(FieldInputTest, KeystrokeSequences) {
  // A literal is split after \x1b where the next letter is a hex digit, which would otherwise be
  // read as part of the escape. Bells count refused keys: 123 in a field of 2 loses the 3. An
  // answer that is a lone e or c is made upper case, but the screen keeps it as typed.
  struct Case {
    const char* name;
    int width;
    std::string keys;
    std::string answer;
    long bells;
    std::string shown;  // columns 20..27 of row 10 afterwards
  } cases[] = {
      {"full field rings", 2, "123\r", "12", 1, "12      "},
      {"backspace past start", 5, "a\b\b\r", "", 1, "        "},
      {"restart keeps last", 4,
       "ab\x1b"
       "d\r",
       "d", 0, "d       "},
      {"code 123 refused", 3, "{\r", "", 1, "        "},
      {"code 127 refused", 3, "\x7f\r", "", 1, "        "},
      {"space and z accepted", 3, " z\r", " z", 0, " z      "},
      {"width 0", 0, "ab\r", "", 2, "        "},
      {"lone e upper", 2, "e\r", "E", 0, "e       "},
      {"lone c upper", 2, "c\r", "C", 0, "c       "},
      {"ee unchanged", 2, "ee\r", "ee", 0, "ee      "},
      {"Cc unchanged", 2, "Cc\r", "Cc", 0, "Cc      "},
      {"other control", 3, "\x01x\r", "x", 1, "x       "},
      {"backspace mid", 4, "abc\bd\r", "abd", 0, "abd     "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform.screen.Clear();
    const long bells_before = Bells();
    EXPECT_EQ(Answer(c.width, c.keys), c.answer);
    EXPECT_EQ(Bells() - bells_before, c.bells);
    EXPECT_EQ(Cols(10, 20, 27), c.shown);
    EXPECT_EQ(platform.screen.CurrentScheme(), Scheme::kNormal);
  }
}

TEST_F(FieldInputTest, UnderscoresMarkTheFieldWhileTyping) {
  SetKeys("ab");
  AT(context, 10, 20);
  // The keys end without an Enter, so the throw leaves the screen as it is in the middle of
  // typing.
  EXPECT_THROW(InputField(context, 5), KeysExhausted);
  EXPECT_EQ(Cols(10, 20, 25), "ab___ ");
  // Column 20 is index 19 of the string.
  EXPECT_EQ(platform.screen.RowSchemes(10).substr(19, 5), "BBBBB");
  EXPECT_EQ(platform.screen.CursorColumn(), 22);
}

TEST_F(FieldInputTest, FieldEndingAtTheLastColumnIsTypedInPlace) {
  // A field of 10 from column 71 ends at 80, the last column; the blank row 11 shows that nothing
  // ran over.
  EXPECT_EQ(Answer(10, "AB\bC\r", PreRead::kOff, 10, 71), "AC");
  EXPECT_EQ(Cols(10, 71, 80), "AC        ");
  EXPECT_EQ(Row(11), std::string(80, ' '));
}

TEST_F(FieldInputTest, PreReadEnterReturnsEmptyAndLeavesTheScreen) {
  WriteAt(context, 10, 20, "OLD");
  EXPECT_EQ(Answer(6, "\r", PreRead::kKeepOnEnter), "");
  EXPECT_EQ(Cols(10, 20, 26), "OLD    ");
  EXPECT_EQ(Bells(), 0);
}

TEST_F(FieldInputTest, PreReadFirstKeyStartsTheField) {
  WriteAt(context, 10, 20, "OLD");
  // The key that is read ahead is not lost: the old value goes and the key becomes the first
  // character of the answer.
  EXPECT_EQ(Answer(6, "7\r", PreRead::kKeepOnEnter), "7");
  EXPECT_EQ(Cols(10, 20, 26), "7      ");
}

// After a restart the field is a fresh one: an Enter then ends it with the
// empty answer, which the caller takes as keeping its value, so that value
// is shown again rather than blanks.
TEST_F(FieldInputTest, PreReadIsNotUsedAgainAfterARestart) {
  WriteAt(context, 10, 20, "OLD");
  EXPECT_EQ(Answer(6, "7\x1b\r", PreRead::kKeepOnEnter), "");
  EXPECT_EQ(Cols(10, 20, 26), "OLD    ");
}

// The request belongs to one field: the next field without it draws its
// underscores at once.
TEST_F(FieldInputTest, PreReadLastsOneField) {
  EXPECT_EQ(Answer(6, "\r", PreRead::kKeepOnEnter), "");
  SetKeys("a");
  AT(context, 12, 20);
  EXPECT_THROW(InputField(context, 3), KeysExhausted);
  EXPECT_EQ(Cols(12, 20, 22), "a__");
}

// A kept value whose typing is all taken back is shown again, as it was
// (scheme too), so the screen never shows blank a value an Enter keeps; an
// answer typed over it stays.
TEST_F(FieldInputTest, KeptValueComesBackWhenItsTypingIsTakenBack) {
  struct Case {
    const char* name;
    std::string keys;
    std::string answer;
    std::string shown;  // columns 20..26 of row 10 afterwards
  } cases[] = {
      {"restart then Enter", "\x1b\r", "", "OLD    "},
      {"typed, restarted, Enter", "xy\x1b\r", "", "OLD    "},
      {"typed, taken back, Enter", "x\b\r", "", "OLD    "},
      {"restart then typed", "\x1bNEW\r", "NEW", "NEW    "},
      {"typed over", "7\r", "7", "7      "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform.screen.Clear();
    WriteAt(context, 10, 20, "OLD");
    EXPECT_EQ(Answer(6, c.keys, PreRead::kKeepOnEnter), c.answer);
    EXPECT_EQ(Cols(10, 20, 26), c.shown);
    // A value shown again has the scheme it had before; a typed answer leaves the six columns of
    // the field in B, and column 26, just past it, stays N.
    EXPECT_EQ(platform.screen.RowSchemes(10).substr(19, 7),
              c.answer.empty() ? "NNNNNNN" : "BBBBBBN");
    // 20 + 6 = 26: the cursor ends just past the field, whatever was typed.
    EXPECT_EQ(platform.screen.CursorColumn(), 26);
    EXPECT_EQ(platform.screen.CurrentScheme(), Scheme::kNormal);
  }
}

class EnterDateTest : public LibraryTest {
 protected:
  DateEntry Enter(const std::string& keys) {
    SetKeys(keys);
    return EnterDate(context, 8, 10);
  }
};

TEST_F(EnterDateTest, EnterTakesSessionDateThenTheLastDateTyped) {
  // No date has been typed yet, so Enter takes the session's date.
  DateEntry first = Enter("\r");
  EXPECT_EQ(first.text, "15.03.87");
  EXPECT_FLOAT_EQ(first.date_number, 870315.0f);
  DateEntry typed = Enter("290288\r");
  EXPECT_EQ(typed.text, "29.02.88");
  EXPECT_FLOAT_EQ(typed.date_number, 880229.0f);
  EXPECT_EQ(Enter("\r").text, "29.02.88");
  DateEntry today = Enter("R\r");
  EXPECT_EQ(today.text, "15.03.87");
  EXPECT_EQ(Enter("\r").text, "29.02.88");  // "R" does not change it
  EXPECT_EQ(Cols(8, 10, 17), "29.02.88");
}

TEST_F(EnterDateTest, BackOutAndRefusedDates) {
  EXPECT_EQ(Enter("E\r").answer, "E");
  EXPECT_EQ(Enter("c\r").answer, "C");
  const long bells = Bells();
  // One call reads all three tries: 29 February 87 and 31 April are refused with a bell each, and
  // the field is asked again until 010187 passes.
  DateEntry entry = Enter("290287\r310487\r010187\r");
  EXPECT_EQ(entry.text, "01.01.87");
  EXPECT_EQ(Bells() - bells, 2);
}

}  // namespace
}  // namespace books::testing
