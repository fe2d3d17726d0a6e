/*
 * Runs whole sessions in memory through the harness, with scripted keys, and judges them by exit
 * status, event log and final screen. The menu tests start the real programs at a given name and
 * follow the transfers the keys cause. The runtime tests register small programs of their own,
 * which hand control on by name, to pin down what passes from one program to the next: open files
 * do, working values do not. Faults and a refused start must come back as a status, not as a
 * crash.
 */
#include "library/runtime.h"

#include <gtest/gtest.h>

#include "library/file_request.h"
#include "library/program_start.h"
#include "library/screen_ops.h"
#include "menus/stand_ins.h"
#include "tests/chain/statement_start.h"
#include "tests/kit/harness.h"

namespace books::testing {
namespace {

TEST(MenuWalkTest, TopMenuToNominalMenuAndBackThenLeave) {
  Harness h;
  // The 2 opens LGMENU, the first E goes back to TOPMENU and the second leaves, so the rows
  // checked below are those of the main menu as drawn on the return.
  SessionResult result = h.Run("TOPMENU", "2\rE\rE\r");
  EXPECT_EQ(result.status, kExitOk);
  EXPECT_EQ(h.Log(),
            (std::vector<std::string>{"transfer TOPMENU", "transfer LGMENU",
                                      "transfer TOPMENU", "end"}));
  EXPECT_EQ(h.Row(5).substr(34, 9), "MAIN MENU");
  EXPECT_EQ(h.Row(8).substr(20, 16), " 1 Stock Control");
  EXPECT_EQ(h.Row(10).substr(20, 20), " E Leave the session");
  // One letter for each column: columns 20 and 21 hold the blank and the 1 of the option, column
  // 22 the blank after it.
  EXPECT_EQ(h.Schemes(8).substr(20, 3), "BBN");
}

TEST(MenuWalkTest, NominalMenuShowsItsOptionsAndRefusesOthers) {
  Harness h;
  // Neither 9 nor x is an option, so each rings the bell once and the menu stays up. The keys then
  // run out, which ends the session with its own status.
  SessionResult result = h.Run("LGMENU", "9\rx\r");
  EXPECT_EQ(result.status, kExitKeysExhausted);
  EXPECT_EQ(h.Bells(), 2);
  EXPECT_EQ(h.Row(5).substr(29, 19), "NOMINAL LEDGER MENU");
  EXPECT_EQ(h.Row(8).substr(20, 28), " 1 Post Nominal Transactions");
  EXPECT_EQ(h.Row(10).substr(20, 22), " 3 Accounts Production");
  EXPECT_EQ(h.Row(11).substr(20, 16), " 4 Trial Balance");
  EXPECT_EQ(h.Row(12).substr(20, 18), " 5 Account Enquiry");
  EXPECT_EQ(h.Row(13).substr(20, 24), " 6 Reverse a Posting Run");
  EXPECT_EQ(h.Row(14).substr(20, 26), " 7 Import a Bank Statement");
  EXPECT_EQ(h.Row(15).substr(20, 29), " 8 Reconcile a Bank Statement");
  EXPECT_EQ(h.Row(16).substr(20, 12), " E Main Menu");
}

// Every stock program of the menu is built now; a build without one (here
// INMOVE, given its stand-in) still says so and goes back to the menu.
TEST(MenuWalkTest, StockStandInSaysNotInstalledAndReturnsToTheStockMenu) {
  ProgramRegistry stand_ins;
  RegisterStandIns(stand_ins);
  auto without_inmove = [&stand_ins](Harness& h) {
    // The lambda keeps a reference to stand_ins, which must therefore outlive both harnesses.
    h.registry.Register(INMOVE, [&stand_ins](Context& context) {
      stand_ins.Run("INMOVE", context);
    });
  };
  Harness h;
  without_inmove(h);
  // With no key to give, the session stops at the message, which is still on the screen to be
  // read. The second run gives one key, and that moves on to INMAIN.
  h.Run("INMOVE", "");
  EXPECT_NE(h.ScreenText().find("The program INMOVE is not installed."),
            std::string::npos);
  Harness after_key;
  without_inmove(after_key);
  after_key.Run("INMOVE", "x");
  EXPECT_EQ(after_key.LogEvents("transfer"),
            (std::vector<std::string>{"transfer INMOVE", "transfer INMAIN"}));
}

TEST(MenuWalkTest, PartnershipBalanceSheetPassesStraightOnToTheAssets) {
  Harness h;
  // Within the chain: the nominal files are open as LGACCPRD leaves them.
  PrepareStatement(h, "LGBALPTN", {"LGASSETS"});
  // A program that waited for a key here would end the run as keys exhausted, so kExitOk shows
  // that none did.
  EXPECT_EQ(h.Run("STATEMENT", "").status, kExitOk);
  EXPECT_EQ(h.LogEvents("transfer"),
            (std::vector<std::string>{"transfer STATEMENT", "transfer LGBALPTN",
                                      "transfer LGASSETS"}));
}

TEST(RuntimeTest, StartStatusOtherThanOkStopsBeforeTheFirstScreen) {
  // Near misses: the status must match exactly, in case, final stop and trailing blanks.
  for (const char* status : {"o.k.", "O.K", "O.K. ", ""}) {
    SCOPED_TRACE(status);
    Harness h;
    h.session.start_status = status;
    SessionResult result = h.Run("TOPMENU", "2\r");
    EXPECT_EQ(result.status, kExitStartRefused);
    EXPECT_EQ(h.Row(2), std::string(80, ' '));
  }
}

TEST(RuntimeTest, TransferKeepsFilesOpenAndReturnToMenuClosesThem) {
  Harness h;
  const std::string path = h.Dir().File("DATA");
  std::vector<int> seen_open;
  h.registry.Register(ProgramName{"FIRST"}, [&](Context& c) {
    FileRequest(c, "O", 4, path, 64);
    TransferTo(c, ProgramName{"SECOND"});
  });
  h.registry.Register(ProgramName{"SECOND"}, [&](Context& c) {
    // Noted before ReturnToMenu, which closes file 4; THIRD then finds nothing open.
    seen_open = c.platform.files.OpenNumbers();
    ReturnToMenu(c, ProgramName{"THIRD"}, {4});
  });
  h.registry.Register(ProgramName{"THIRD"}, [&](Context& c) {
    EXPECT_TRUE(c.platform.files.OpenNumbers().empty());
    EndSession(c);
  });
  EXPECT_EQ(h.Run("FIRST", "").status, kExitOk);
  EXPECT_EQ(seen_open, std::vector<int>{4});
}

TEST(RuntimeTest, ProgramValuesDoNotLeakIntoTheNextProgram) {
  Harness h;
  h.registry.Register(ProgramName{"FIRST"}, [](Context& c) {
    ProgramStart(c);
    c.values.money_size_limit = 1;
    c.input.previous_date = "01.01.80";
    TransferTo(c, ProgramName{"SECOND"});
  });
  // SECOND does not call ProgramStart, so the values it finds were reset by the change of program
  // itself.
  h.registry.Register(ProgramName{"SECOND"}, [](Context& c) {
    EXPECT_EQ(c.values.money_size_limit, 10000000.0);
    EXPECT_TRUE(c.input.previous_date.empty());
    EndSession(c);
  });
  EXPECT_EQ(h.Run("FIRST", "").status, kExitOk);
}

TEST(RuntimeTest, FaultsEndTheSessionWithAMessage) {
  Harness h;
  h.registry.Register(ProgramName{"FAULTY"}, [](Context& c) {
    FileRequest(c, "R", 7, "", 0, 1);  // file 7 is not open
  });
  SessionResult result = h.Run("FAULTY", "");
  EXPECT_EQ(result.status, kExitFault);
  EXPECT_EQ(result.message, "FAULTY: file number 7 is not open");
  // The end is logged even though the program never reached EndSession.
  EXPECT_EQ(h.Log().back(), "end");
}

TEST(RuntimeTest, UnknownProgramIsAFault) {
  Harness h;
  h.registry.Register(ProgramName{"LOST"}, [](Context& c) {
    TransferTo(c, ProgramName{"NOWHERE"});
  });
  SessionResult result = h.Run("LOST", "");
  EXPECT_EQ(result.status, kExitFault);
  EXPECT_EQ(result.message, "no program named NOWHERE");
}

}  // namespace
}  // namespace books::testing
