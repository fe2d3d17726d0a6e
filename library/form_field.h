// A field of a screen form described in one place: where it is asked and
// how wide, what it is called and what it takes (the words of its F1 help
// and of its refusals), the check that turns an answer into a value or
// refuses it in words, and what Enter as the first key does. Ask reads the
// field through InputField until the check passes or the operator gives
// one of the field's own answers, so that no screen writes that loop again.
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/outcome.h"
#include "library/context.h"
#include "library/field_help.h"

namespace books {

// What an empty answer (Enter as the first key) does at a field.
enum class OnEnter {
  kChecked,  // nothing special: the check takes the empty answer
  kKeeps,    // keeps the value shown, which stays on the screen
  // Keeps the value shown until an answer has been refused; from then on
  // only a valid answer leaves the field.
  kKeepsUntilRefused,
};

template <typename T>
struct FormField {
  // The question before the field, written on the field's row at
  // prompt_column each time the field is asked; none when empty.
  std::string prompt;
  int prompt_column = 0;
  int row = 0;
  int column = 0;
  int width = 0;
  std::string name;   // the field as the operator knows it: "Cost price"
  std::string takes;  // what the answer may be: "an amount below 99999"
  // The value of an answer, or the words that refuse it. A check may show
  // what it found (a display text, a name) at the field as it checks.
  std::function<Outcome<T>(const std::string& answer)> check;
  OnEnter on_enter = OnEnter::kChecked;
  // Answers handed back as typed, without the check ("E", "C"; "" for an
  // Enter that means something of its own).
  std::vector<std::string> own_answers;
  // The F1 text; its title and what it takes default to the name and the
  // takes above.
  FieldHelp help;
  bool bell = true;  // false: a refusal shows its words without the bell

  // The words of a refusal that says no more than what the field takes.
  std::string Refusal() const { return name + ": " + takes; }
};

template <typename T>
struct FieldAnswer {
  std::optional<T> value;          // the checked value
  std::optional<std::string> own;  // or one of the field's own answers
  // Neither: Enter kept the value shown.
  bool Kept() const { return !value && !own; }
  bool Is(const std::string& answer) const { return own && *own == answer; }
};

// A refusal of an answer: its words on the help line, and the bell unless
// `bell` is false.
void RefuseFieldAnswer(Context& context, const std::string& reason, bool bell);

void WriteFieldPrompt(Context& context, int row, int column,
                      const std::string& prompt);

// Reads one answer of a field at row, column with `help` for F1; with
// `keep` an Enter as the first key returns "" and leaves the screen as it
// is.
std::string ReadFieldAnswer(Context& context, int row, int column, int width,
                            bool keep, const FieldHelp& help);

// The help of a field with its defaults filled in.
FieldHelp HelpOfField(const std::string& name, const std::string& takes,
                      FieldHelp help);

template <typename T>
FieldAnswer<T> Ask(Context& context, const FormField<T>& field) {
  const FieldHelp help = HelpOfField(field.name, field.takes, field.help);
  const bool keeps = field.on_enter != OnEnter::kChecked;
  bool refused = false;
  for (;;) {
    if (!field.prompt.empty())
      WriteFieldPrompt(context, field.row, field.prompt_column, field.prompt);
    std::string answer = ReadFieldAnswer(context, field.row, field.column,
                                         field.width, keeps, help);
    const auto& own = field.own_answers;
    if (std::find(own.begin(), own.end(), answer) != own.end())
      return FieldAnswer<T>{std::nullopt, std::move(answer)};
    if (answer.empty() && keeps) {
      if (!refused || field.on_enter == OnEnter::kKeeps) return {};
      RefuseFieldAnswer(context,
                        "A valid answer is needed now: " + field.Refusal(),
                        field.bell);
      continue;
    }
    Outcome<T> outcome = field.check(answer);
    if (outcome.ok()) return FieldAnswer<T>{std::move(outcome.value()), {}};
    refused = true;
    RefuseFieldAnswer(context, outcome.reason(), field.bell);
  }
}

}  // namespace books
