/*
 * Supplies simple programs that keep control moving between the parts of the system: two menus, a
 * step that passes straight on, and a notice for programs that are not installed. Each begins with
 * ProgramStart and hands over with TransferTo, except that leaving the main menu ends the session.
 */
#include "siblings/register.h"

#include "library/field_input.h"
#include "library/program_start.h"
#include "library/screen_ops.h"
#include "siblings/menu_screen.h"
#include "yearend/year_end.h"

namespace books {

namespace {

void TopMenu(Context& context) {
  ProgramStart(context);
  context.platform.files.CloseAll();
  const std::vector<MenuChoice> choices = {
      {"Stock Control", INMAIN},
      {"Nominal Ledger", LGMENU},
  };
  const int choice =
      RunMenu(context, "MAIN MENU", choices, "Leave the session");
  // This relies on EndSession not returning: with a choice of -1, the next line would index
  // outside the list.
  if (choice < 0) EndSession(context);
  TransferTo(context, choices[static_cast<std::size_t>(choice)].program);
}

void NominalMenu(Context& context) {
  ProgramStart(context);
  context.platform.files.CloseAll();
  const std::vector<MenuChoice> choices = {
      {"Post Nominal Transactions", LGPOST},
      {"Nominal Month End", LGMONTH},
      {"Accounts Production", LGACCPRD},
  };
  const int choice =
      RunMenu(context, "NOMINAL LEDGER MENU", choices, "Main Menu");
  // Going back is settled before the list is indexed, as -1 is no position in it.
  TransferTo(context, choice < 0
                          ? TOPMENU
                          : choices[static_cast<std::size_t>(choice)].program);
}

// The partnership balance sheet belongs to another part of the accounting
// system. The accounts production chain must still reach its end, so this
// stand-in passes control straight on.
void PartnershipBalanceSheet(Context& context) {
  ProgramStart(context);
  RequireChainFiles(context, "PRINT BALANCE SHEET");
  TransferTo(context, LGASSETS);
}

// One function serves several program names, so the text is made from context.program_name, the
// name it was started under.
void NotInstalled(Context& context) {
  ProgramStart(context);
  ShowScreenHeader(context, context.program_name);
  const std::string line1 =
      "The program " + context.program_name + " is not installed.";
  WriteAt(context, 10, CentreColumn(line1, 80, 1), line1);
  const std::string line2 = "Press any key to return to the stock menu";
  WriteAt(context, 12, CentreColumn(line2, 80, 1), line2);
  WaitForKey(context);
  TransferTo(context, INMAIN);
}

}  // namespace

// The menus also transfer to names that are not registered here, such as INMAIN and LGPOST, so the
// registry needs those from elsewhere before the menus can reach them.
void RegisterSiblings(ProgramRegistry& registry) {
  registry.Register(TOPMENU, TopMenu);
  registry.Register(LGMENU, NominalMenu);
  registry.Register(LGBALPTN, PartnershipBalanceSheet);
  for (ProgramName name :
       {INMOVE, INVALUE, INPRICE, INAGENT, BXAMEND, BXENQ, BXTICKET, BXCARDS}) {
    registry.Register(name, NotInstalled);
  }
}

}  // namespace books
