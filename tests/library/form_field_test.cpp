/*
 * Asks for a one-digit field with scripted keys and checks what comes back and what the operator
 * sees and hears. Each answer ends in one of three ways: a checked value, one of the field's own
 * answers, or the shown value kept. A refusal asks again, leaving a hint in the log and, unless
 * the field is quiet, ringing the bell. The tests read those effects back from the in-memory
 * screen and log.
 */
#include "library/form_field.h"

#include <gtest/gtest.h>

#include "library/screen_ops.h"
#include "screen/key_source.h"
#include "tests/library/library_fixture.h"

namespace books::testing {
namespace {

class FormFieldTest : public LibraryTest {
 protected:
  // A whole number from 1 to 9 at row 10, column 20, shown as "7" before
  // it is asked.
  FormField<int> Digit(OnEnter on_enter) {
    // The prompt's 8 characters fill columns 12 to 19, so the answer starts right after it at
    // column 20.
    FormField<int> field;
    field.prompt = "Digit ? ";
    field.prompt_column = 12;
    field.row = 10;
    field.column = 20;
    field.width = 2;
    field.name = "Digit";
    field.takes = "one digit from 1 to 9";
    field.on_enter = on_enter;
    field.own_answers = {"E"};
    // The refusal text is taken when the check is built, so the name and what the field takes must
    // be set before this. The check also counts its calls in the fixture, which must outlive the
    // field.
    field.check = [this, refusal = field.Refusal()](
                      const std::string& answer) -> Outcome<int> {
      ++checks;
      if (answer.size() != 1 || answer[0] < '1' || answer[0] > '9')
        return RefusedWith(refusal);
      return answer[0] - '0';
    };
    return field;
  }
  // The hints logged since `from` events.
  std::vector<std::string> Hints(std::size_t from = 0) const {
    // Hints are log events starting with "hint ", and those 5 characters are cut off.
    std::vector<std::string> hints;
    const auto& events = platform.log.Events();
    for (std::size_t i = from; i < events.size(); ++i)
      if (events[i].rfind("hint ", 0) == 0)
        hints.push_back(events[i].substr(5));
    return hints;
  }
  int checks = 0;
};

TEST_F(FormFieldTest, AnswersRefusalsAndEnter) {
  // With neither a value nor an own answer expected, the shown value is kept. In the case that
  // keeps only until refused, "0" is refused and the bare Enter after it is refused too, giving
  // two bells and a longer second hint before "5" is taken.
  struct Case {
    const char* name;
    OnEnter on_enter;
    std::string keys;
    std::optional<int> value;
    std::optional<std::string> own;
    long bells;
    std::vector<std::string> hints;
    std::string shown;  // columns 12..21 of row 10 afterwards
  } cases[] = {
      {"a valid answer", OnEnter::kKeeps, "3\r", 3, {}, 0, {}, "Digit ? 3 "},
      {"refused until valid",
       OnEnter::kChecked,
       "0\rx\r4\r",
       4,
       {},
       2,
       {"Digit: one digit from 1 to 9", "Digit: one digit from 1 to 9"},
       "Digit ? 4 "},
      {"Enter keeps the value shown",
       OnEnter::kKeeps,
       "\r",
       {},
       {},
       0,
       {},
       "Digit ? 7 "},
      {"Enter still keeps after a refusal",
       OnEnter::kKeeps,
       "0\r\r",
       {},
       {},
       1,
       {"Digit: one digit from 1 to 9"},
       "Digit ? 0 "},
      {"after a refusal only a valid answer leaves",
       OnEnter::kKeepsUntilRefused,
       "0\r\r5\r",
       5,
       {},
       2,
       {"Digit: one digit from 1 to 9",
        "A valid answer is needed now: Digit: one digit from 1 to 9"},
       "Digit ? 5 "},
      {"Enter first still keeps",
       OnEnter::kKeepsUntilRefused,
       "\r",
       {},
       {},
       0,
       {},
       "Digit ? 7 "},
      {"an empty answer goes to the check",
       OnEnter::kChecked,
       "\r2\r",
       2,
       {},
       1,
       {"Digit: one digit from 1 to 9"},
       "Digit ? 2 "},
      {"own answer passes unchecked",
       OnEnter::kChecked,
       "e\r",
       {},
       "E",
       0,
       {},
       "Digit ? e "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform.screen.Clear();
    // The log and the bell count run on through all the cases, so each case compares against where
    // they stood before it.
    const std::size_t events = platform.log.Events().size();
    WriteAt(context, 10, 20, "7");
    SetKeys(c.keys);
    checks = 0;
    const long bells = Bells();
    const FieldAnswer<int> answer = Ask(context, Digit(c.on_enter));
    EXPECT_EQ(answer.value, c.value);
    EXPECT_EQ(answer.own, c.own);
    EXPECT_EQ(answer.Kept(), !c.value && !c.own);
    EXPECT_EQ(Bells() - bells, c.bells);
    EXPECT_EQ(Hints(events), c.hints);
    EXPECT_EQ(Cols(10, 12, 21), c.shown);
    // An own answer is matched before the check runs: "e" comes back as "E", while the screen
    // keeps what was typed.
    if (c.own) {
      EXPECT_EQ(checks, 0);
    }
  }
}

TEST_F(FormFieldTest, QuietRefusalSaysWhyWithoutTheBell) {
  FormField<int> field = Digit(OnEnter::kChecked);
  field.bell = false;
  SetKeys("x\r8\r");
  EXPECT_EQ(Ask(context, field).value, 8);
  EXPECT_EQ(Bells(), 0);
  EXPECT_EQ(Hints(),
            (std::vector<std::string>{"Digit: one digit from 1 to 9"}));
}

// An empty help gets its title from the name and its text from what the field takes, with a
// capital and a full stop added; a help with its own words keeps them. The Escape and the "6" are
// separate literals, since "\x1b6" would be read as one longer hex escape.
TEST_F(FormFieldTest, HelpNamesTheFieldAndWhatItTakes) {
  const FieldHelp help = HelpOfField("Digit", "one digit from 1 to 9", {});
  EXPECT_EQ(help.title, "Digit");
  EXPECT_EQ(help.takes, (std::vector<std::string>{"One digit from 1 to 9."}));
  FieldHelp own;
  own.title = "Field 3: Digit";
  own.takes = {"Its own words."};
  const FieldHelp kept = HelpOfField("Digit", "one digit", own);
  EXPECT_EQ(kept.title, "Field 3: Digit");
  EXPECT_EQ(kept.takes, own.takes);
  // F1 at the field shows them; the field then goes on as before.
  SetKeys(std::string(1, static_cast<char>(kKeyHelp)) + "\x1b" + "6\r");
  EXPECT_EQ(Ask(context, Digit(OnEnter::kChecked)).value, 6);
}

}  // namespace
}  // namespace books::testing
