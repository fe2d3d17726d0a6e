// The menus of the accounting system around the suite: the top menu and
// the nominal ledger menu. (The stock menu, INMAIN, is a program of the
// suite in stockmenu/.)
#pragma once

#include <optional>

#include "library/program_names.h"
#include "menus/menu_table.h"

namespace books {

inline constexpr MenuRow kTopMenuRows[] = {
    {"Stock Control", INMAIN},
    {"Nominal Ledger", LGMENU},
};
inline constexpr MenuTable kTopMenu = {TOPMENU, "MAIN MENU", kTopMenuRows,
                                       "Leave the session", std::nullopt};

inline constexpr MenuRow kNominalMenuRows[] = {
    {"Post Nominal Transactions", LGPOST},
    {"Nominal Month End", LGMONTH},
    {"Accounts Production", LGACCPRD},
    {"Trial Balance", LGTRIAL},
    {"Account Enquiry", LGENQ},
    {"Reverse a Posting Run", LGREVERS},
    {"Import a Bank Statement", LGBANK},
    {"Reconcile a Bank Statement", LGRECON},
};
inline constexpr MenuTable kNominalMenu = {
    LGMENU, "NOMINAL LEDGER MENU", kNominalMenuRows, "Main Menu", TOPMENU};

inline constexpr MenuTable kMenus[] = {kTopMenu, kNominalMenu};

}  // namespace books
