// A question answered by one key: Y (or Enter) or one of the keys that
// answer no.
#pragma once

#include <string>

#include "library/context.h"
#include "library/field_help.h"

namespace books {

// A question answered by one key, read without echo: Enter counts as yes;
// the key is shown after the question.
struct YesNoQuestion {
  int row = 0;
  int column = 0;
  std::string question;          // "OK to continue ? ", shown at row, column
  std::string no_keys = "N";     // the keys that answer no ("NE": N or E)
  bool enter_shows_yes = false;  // Enter is shown as the Y it counts for
  FieldHelp help;
  std::string refusal;  // the words for any other key
};

// True for Y or Enter, false for a key of `no_keys`; any other key is
// refused and the question asked again.
bool AskYesNo(Context& context, const YesNoQuestion& question);

}  // namespace books
