/*
 * Makes each table of kMenus a program that shows its menu and ends in a transfer or the session's
 * end.
 */
#include "menus/register.h"

#include "library/program_start.h"
#include "menus/menu_screen.h"
#include "menus/menu_tables.h"

namespace books {

namespace {

[[noreturn]] void ShowMenu(Context& context, const MenuTable& menu) {
  ProgramStart(context);
  // A transfer leaves files open, so those of the program before are closed here.
  context.platform.files.CloseAll();
  const int choice = RunMenu(context, menu);
  if (choice >= 0)
    TransferTo(context, menu.rows[static_cast<std::size_t>(choice)].program);
  if (menu.end_program) TransferTo(context, *menu.end_program);
  EndSession(context);
}

}  // namespace

void RegisterMenus(ProgramRegistry& registry) {
  // The lambda refers to the element of kMenus itself, which has static storage and so outlives
  // this loop.
  for (const MenuTable& menu : kMenus)
    registry.Register(menu.name,
                      [&menu](Context& context) { ShowMenu(context, menu); });
}

}  // namespace books
