#include "library/yes_no_question.h"

#include "library/field_input.h"
#include "library/help_line.h"
#include "library/screen_ops.h"

namespace books {

bool AskYesNo(Context& context, const YesNoQuestion& question) {
  for (;;) {
    WriteAt(context, question.row, question.column, question.question);
    SetFieldHelp(context, question.help);
    int key = WaitForKey(context);
    const bool enter = key == context.values.enter_key;
    if (enter && question.enter_shows_yes) key = 'Y';
    // Only a key that prints is shown: a control code written to the
    // screen would move the cursor or ring the bell.
    if (key >= 32 && key < 127)
      WriteText(context, std::string(1, static_cast<char>(key)));
    if (enter || key == 'Y') return true;
    if (key < 127 && key > 0 &&
        question.no_keys.find(static_cast<char>(key)) != std::string::npos)
      return false;
    RefuseAnswer(context, question.refusal);
  }
}

}  // namespace books
