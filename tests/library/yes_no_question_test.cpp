/*
 * Puts the same yes/no question once per table row to AskYesNo with scripted keys, then checks the
 * answer, the bells rung and the text left on the screen. The screen is cleared for every row, but
 * the bell count runs on, so each row measures the difference from a count taken just before its
 * call.
 */
#include "library/yes_no_question.h"

#include <gtest/gtest.h>

#include "tests/library/library_fixture.h"

namespace books::testing {
namespace {

using YesNoQuestionTest = LibraryTest;

TEST_F(YesNoQuestionTest, AnswersAndRefusals) {
  struct Case {
    const char* name;
    bool enter_shows_yes;
    std::string keys;
    bool yes;
    long bells;
    std::string shown;  // the key shown after the question
  } cases[] = {
      {"Y", false, "Y", true, 0, "Y"},
      {"Enter counts as Y", false, "\r", true, 0, " "},
      {"Enter shown as the Y it counts for", true, "\r", true, 0, "Y"},
      {"N", false, "N", false, 0, "N"},
      {"E is one of the no keys", false, "E", false, 0, "E"},
      {"lower case refused", false, "yN", false, 1, "N"},
      {"a control key is refused and not shown", false, "\x01Y", true, 1, "Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform.screen.Clear();
    YesNoQuestion question;
    question.row = 7;
    question.column = 26;
    question.question = "Go on ? (Y/N) ";
    question.no_keys = "NE";
    question.enter_shows_yes = c.enter_shows_yes;
    question.refusal = "Press Y or N";
    SetKeys(c.keys);
    const long bells = Bells();
    EXPECT_EQ(AskYesNo(context, question), c.yes);
    EXPECT_EQ(Bells() - bells, c.bells);
    // The question is 14 characters, columns 26 to 39, so the key shown lands in column 40, the
    // last one compared.
    EXPECT_EQ(Cols(7, 26, 40), "Go on ? (Y/N) " + c.shown);
  }
}

}  // namespace
}  // namespace books::testing
