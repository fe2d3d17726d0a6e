// A numbered menu in the style of the system's own menus: the standard
// header, the options with their numbers in the bright scheme, " E" for the
// way back, and the question read with the field input.
#pragma once

#include <string>
#include <vector>

#include "library/context.h"
#include "library/program_names.h"

namespace books {

struct MenuChoice {
  std::string text;
  ProgramName program;
};

// Shows the menu and returns the chosen option's index, or -1 for "E".
// Other answers ring the bell and ask again.
int RunMenu(Context& context, const std::string& title,
            const std::vector<MenuChoice>& choices,
            const std::string& end_text);

}  // namespace books
