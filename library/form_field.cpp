/*
 * Does the part of Ask that does not depend on the field's value type. Ask fills in the help once,
 * then writes the prompt, reads an answer and shows a refusal until the field is settled.
 */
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
  // InputField reads at the cursor, so the cursor has to be placed first.
  AT(context, row, column);
  SetFieldHelp(context, help);
  return InputField(context, width,
                    keep ? PreRead::kKeepOnEnter : PreRead::kOff);
}

FieldHelp HelpOfField(const std::string& name, const std::string& takes,
                      FieldHelp help) {
  // Texts the field sets itself win over the defaults; a `takes` of "a file's name" becomes "A
  // file's name."
  if (help.title.empty()) help.title = name;
  if (help.takes.empty() && !takes.empty())
    help.takes = {Capitalised(takes) + "."};
  return help;
}

}  // namespace books
