#include "library/form_field.h"

#include "library/field_input.h"
#include "library/help_line.h"
#include "library/screen_ops.h"

namespace books {

namespace {

std::string Capitalised(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

}  // namespace

void RefuseFieldAnswer(Context& context, const std::string& reason, bool bell) {
  if (bell)
    RefuseAnswer(context, reason);
  else
    ShowHint(context, reason);
}

void WriteFieldPrompt(Context& context, int row, int column,
                      const std::string& prompt) {
  WriteAt(context, row, column, prompt);
}

std::string ReadFieldAnswer(Context& context, int row, int column, int width,
                            bool keep, const FieldHelp& help) {
  AT(context, row, column);
  SetFieldHelp(context, help);
  return InputField(context, width,
                    keep ? PreRead::kKeepOnEnter : PreRead::kOff);
}

FieldHelp HelpOfField(const std::string& name, const std::string& takes,
                      FieldHelp help) {
  if (help.title.empty()) help.title = name;
  if (help.takes.empty() && !takes.empty())
    help.takes = {Capitalised(takes) + "."};
  return help;
}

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
