// A numbered menu as data: its title, its rows (the text shown and the
// program a row starts) and its way back. Adding a program to a menu is
// adding a row to its table.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "library/program_names.h"

namespace books {

struct MenuRow {
  std::string_view text;
  ProgramName program;
};

struct MenuTable {
  ProgramName name;  // the program that shows the menu
  std::string_view title;
  std::span<const MenuRow> rows;
  std::string_view end_text;  // what " E" does, in words
  // Where " E" leads; none: the session ends.
  std::optional<ProgramName> end_program;
};

}  // namespace books
