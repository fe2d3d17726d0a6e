#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "library/program_names.h"
#include "library/runtime.h"
#include "menus/menu_tables.h"
#include "menus/stand_ins.h"
#include "startup/all_programs.h"
#include "stockmenu/stock_menu.h"

namespace books::testing {
namespace {

// A program that ends the session with `status`, so a run tells which of
// two programs a name starts.
ProgramMain EndsWith(int status) {
  return [status](Context& context) { EndSession(context, status); };
}

int StatusOf(const ProgramRegistry& registry, ProgramName name) {
  Platform platform;
  SessionContext session = DefaultSession("15.03.87", 870315.0f);
  return RunSession(registry, session, platform, name.str()).status;
}

TEST(ProgramRegistryTest, EveryNameOfTheSystemHasOneProgram) {
  ProgramRegistry registry;
  RegisterAllPrograms(registry);
  std::vector<std::string> expected;
  for (ProgramName name : kAllProgramNames) expected.push_back(name.str());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(registry.Names(), expected);
}

// A second program for a name is a fault of the build: refused with the
// name, and the first keeps it, whether the second comes from a test or
// from the system's own registration at start-up.
TEST(ProgramRegistryTest, ASecondProgramForANameIsRefused) {
  struct Case {
    ProgramName name;
    bool by_the_system;
  };
  for (const Case& c : {Case{ProgramName{"FIRST"}, false}, Case{LGPOST, true},
                        Case{TOPMENU, true}, Case{INITEM, false}}) {
    SCOPED_TRACE(c.name.str());
    ProgramRegistry registry;
    registry.Register(c.name, EndsWith(6));
    try {
      if (c.by_the_system) {
        RegisterAllPrograms(registry);
      } else {
        registry.Register(c.name, EndsWith(7));
      }
      FAIL() << "registered twice";
    } catch (const DuplicateProgram& refusal) {
      EXPECT_EQ(std::string(refusal.what()),
                "the program " + c.name.str() + " is registered twice");
    }
    EXPECT_EQ(StatusOf(registry, c.name), 6);
  }
}

TEST(ProgramRegistryTest, TheSystemRegistersEachProgramOnce) {
  ProgramRegistry registry;
  RegisterAllPrograms(registry);
  EXPECT_THROW(RegisterAllPrograms(registry), DuplicateProgram);
}

// A program built for the name of a stand-in takes its place without any
// change to the stand-ins; the other stand-ins stay.
TEST(ProgramRegistryTest, ABuiltProgramTakesTheNameOfItsStandIn) {
  ProgramRegistry registry;
  registry.Register(INMOVE, EndsWith(6));
  RegisterStandIns(registry);
  EXPECT_EQ(StatusOf(registry, INMOVE), 6);
  for (ProgramName stand_in : {LGBALPTN, INVALUE, INPRICE, INAGENT})
    EXPECT_TRUE(registry.Knows(stand_in)) << stand_in;
}

// Every row of every menu, and every way back, starts a program that is
// there: a row for a name with neither a program nor a stand-in would end
// the session at the operator's choice.
TEST(ProgramRegistryTest, EveryMenuRowStartsARegisteredProgram) {
  ProgramRegistry registry;
  RegisterAllPrograms(registry);
  for (const MenuTable& menu : kMenus) {
    EXPECT_TRUE(registry.Knows(menu.name)) << menu.name;
    for (const MenuRow& row : menu.rows)
      EXPECT_TRUE(registry.Knows(row.program)) << menu.name << ": " << row.text;
    if (menu.end_program) {
      EXPECT_TRUE(registry.Knows(*menu.end_program)) << menu.name;
    }
  }
  // The stock menu with every row shown, then with the agent price lists.
  for (const char* option_49 : {"", "1"}) {
    for (const StockMenuRow& row : BuildStockMenu("", "", option_49))
      EXPECT_TRUE(registry.Knows(row.program)) << row.text;
  }
}

}  // namespace
}  // namespace books::testing
