// A numbered menu in the style of the system's own menus: the standard
// header, the options with their numbers in the bright scheme, " E" for the
// way back, and the question read with the field input.
#pragma once

#include "library/context.h"
#include "menus/menu_table.h"

namespace books {

// Shows `menu` and returns the chosen row's index, or -1 for "E". Other
// answers ring the bell and ask again.
int RunMenu(Context& context, const MenuTable& menu);

}  // namespace books
