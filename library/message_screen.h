// A program that cannot start its work (a data file missing, short or not
// as expected) says so on a screen of its own and goes back to its menu
// without writing anything.
#pragma once

#include <string>
#include <vector>

#include "library/context.h"
#include "library/program_names.h"

namespace books {

// The lines of `message` as a screen shows them: each longer than 78
// characters broken at its last blank that fits (or cut where there is
// none).
std::vector<std::string> ScreenLines(const std::string& message);

// Shows the standard header with `title`, the message lines from row 8 and
// "Press any key to return to the menu"; after a key every file is closed
// and control passes to `menu`.
[[noreturn]] void RefuseToStart(Context& context, const std::string& title,
                                const std::string& message, ProgramName menu);

// The same screen for work refused on the way (a lock another program
// holds): the message, logged, and "Press any key to continue"; the program
// carries on after the key.
void ShowRefusal(Context& context, const std::string& title,
                 const std::string& message);

}  // namespace books
