// The help line under the screen: why an answer was refused and what is
// expected, or news of what has just finished. It is shown until the next
// key and every line is logged as "hint TEXT".
#pragma once

#include <string>

#include "library/context.h"

namespace books {

// Shows `text` on the help line (cut to 80 characters) and logs it.
void ShowHint(Context& context, const std::string& text);

// Refuses an answer: the reason on the help line, then the bell.
void RefuseAnswer(Context& context, const std::string& reason);

// Takes the help line away; the field input does so at every key.
void ClearHint(Context& context);

}  // namespace books
