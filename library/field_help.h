// Help for the operator at a prompt: what the field takes and which keys
// work there, shown in a window over the screen when F1 is pressed. A
// program describes its prompt just before it asks; the field input takes
// the description for that one answer.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "library/context.h"

namespace books {

struct HelpKey {
  std::string key;      // "E", "Enter", "R", ...
  std::string meaning;  // what it does at this prompt
};

struct FieldHelp {
  std::string title;               // the question as the screen asks it
  std::vector<std::string> takes;  // what the answer may be
  std::string enter;               // what Enter does; empty: ends the answer
  std::vector<HelpKey> keys;       // the prompt's own answers and keys
  std::string choices_heading;     // e.g. "Accounts accepted"
  // The accepted choices, one line each, built only when help is shown
  // (account names are read from the ledger then).
  std::function<std::vector<std::string>()> choices;
};

// Describes the next prompt. The description holds for the next answer
// only: the next InputField or WaitForKey takes it, and a prompt asked
// without one gets a plain description of its field.
void SetFieldHelp(Context& context, FieldHelp help);
// The same with a description made once and given again and again, as a
// screen that reads one key after another does: nothing is copied.
void SetFieldHelp(Context& context, std::shared_ptr<const FieldHelp> help);

// The description for a prompt about to be read, taken from the context
// (which then holds none); `fallback` when the program gave none.
FieldHelp TakeFieldHelp(Context& context, FieldHelp fallback);
// The same without a copy: the program's description, or `fallback()`'s
// when it gave none.
std::shared_ptr<const FieldHelp> TakeSharedFieldHelp(Context& context,
                                                     FieldHelp (*fallback)());

// What every typed field shares, for a field of `width` characters.
FieldHelp TypedFieldHelp(int width);
// A prompt that takes one key.
FieldHelp KeyPromptHelp();
// A date field as EnterDate reads it.
FieldHelp DateFieldHelp();

// A menu question: the options by number, and what "E" does.
FieldHelp MenuHelp(const std::string& title,
                   const std::vector<std::string>& options,
                   const std::string& end_meaning);
// The reason for a refused menu answer.
std::string MenuRefusal(int options);

// The lines of the help window for `help`, before they are cut to the
// window: title, what the field takes, keys, choices. `typed` adds the
// keys every typed field has (Backspace, Esc).
std::vector<std::string> HelpLines(const FieldHelp& help, bool typed);

// Shows the help window over the screen and keeps it until Esc or F1; the
// cursor keys and Page Up and Page Down scroll it. The screen is then
// exactly as it was.
void ShowHelpWindow(Context& context, const FieldHelp& help, bool typed);

}  // namespace books
