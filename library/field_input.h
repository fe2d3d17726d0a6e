// Field input: every answer the operator types is read here, and the date
// entry built on it.
#pragma once

#include <string>

#include "base/outcome.h"
#include "library/context.h"

namespace books {

// The pre-read request of a field whose current value is already on the
// screen: with kKeepOnEnter an Enter as the very first key returns ""
// without drawing anything, so that the value shown stays; any other first
// key draws the field and is its first keystroke. A restart of the field
// does not use the request again.
enum class PreRead { kOff, kKeepOnEnter };

// Waits for one key and returns its code (0 to 255).
int WaitForKey(Context& context);

// Reads one answer of at most `width` characters at the cursor: printable
// keys (32 to 122) are echoed bright over underscores, backspace takes the
// last one back, the restart key starts the field again, every other key
// rings the bell; Enter ends the answer. A lone "e" or "c" is returned as
// "E" or "C".
std::string InputField(Context& context, int width,
                       PreRead pre_read = PreRead::kOff);

struct DateEntry {
  std::string answer;     // "E" or "C" when the operator backed out
  std::string text;       // DD.MM.YY otherwise
  float date_number = 0;  // YYMMDD
  bool BackedOut() const { return !answer.empty(); }
};

// A complete date field at row, column: Enter takes the previous date (the
// session date at first), "R" the session date, "E" and "C" are returned
// unchanged; anything else must pass ValidateDate or the bell rings and the
// question is asked again.
DateEntry EnterDate(Context& context, int row, int column);

// The rest of EnterDate for an answer already typed at row, column (by a
// screen that reads its fields first and then decides what they are): the
// answer is taken as EnterDate takes a typed one, and a wrong date rings
// the bell and is asked for afresh in place.
DateEntry CompleteDate(Context& context, int row, int column,
                       std::string answer);

// The date an answer of a date field stands for, as EnterDate takes it
// (Enter the previous date, "R" the session date, else six digits of a
// real day, which become the previous date), shown nowhere; refused in the
// words of the date field.
Outcome<DateEntry> DateOfAnswer(Context& context, const std::string& answer);

}  // namespace books
