// Two terminals on one stock file: an operator who opens an item that
// another terminal is changing is told who holds it and since when, nothing
// is changed, and the session carries on with another item.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "stock/movement_file.h"
#include "stock/stock_file.h"
#include "stock/unit_table.h"
#include "storage/text_file.h"
#include "tests/durability/processes.h"
#include "tests/durability/stock_scenarios.h"
#include "tests/kit/ledger_records.h"
#include "tests/posting/posting_keys.h"
#include "tests/stock/stock_fixture.h"

namespace books::testing {
namespace {

constexpr long kWidgetRecord = 5;  // A2
constexpr long kFreeRecord = 6;    // A3

std::string Description(const Harness& h, long record) {
  return Record(ReadBytes(h.Dir().File("STOCK")), record).substr(0, 30);
}

// The first terminal: a session of this process on `h`, typing `keys` and
// then held at its next key read (holding what it has open) until Finish.
class FirstTerminal {
 public:
  FirstTerminal(Harness& h, const std::string& program, const std::string& keys)
      : thread_([this, &h, program] {
          h.platform().keys = &keys_;
          RunSession(h.registry, h.session, h.platform(), program);
        }) {
    keys_.Give(keys);
    keys_.AwaitWaiting();
  }
  void Finish(const std::string& keys) {
    keys_.Give(keys);
    thread_.join();
  }

 private:
  HeldKeys keys_;
  std::thread thread_;
};

// The second terminal: a child `acct` on the same session file, typing
// `keys`, its log in second-log.
pid_t SpawnSecond(const Harness& h, const std::string& session,
                  const std::string& program, const std::string& keys) {
  WriteTextFile(h.Dir().File("second-keys"), keys);
  return Spawn({"start", session, program, "--keys",
                h.Dir().File("second-keys"), "--log",
                h.Dir().File("second-log")});
}

TEST(StockTerminals, AnItemBeingChangedElsewhereIsRefusedAndTheSessionGoesOn) {
  Harness h;
  WriteStockCompany(h);
  const std::string session = WriteSessionFile(h);

  // Held at "Field No. ", A2 open.
  FirstTerminal first(h, "INITEM", "A\rA2\r1\rFIRST TERMINAL\r");
  const std::string before = ReadBytes(h.Dir().File("STOCK"));

  // The second terminal asks for the same item, is told, then saves A3.
  const auto started = std::chrono::steady_clock::now();
  const pid_t second =
      SpawnSecond(h, session, "INITEM",
                  "A\rA2\r A3\r1\rSECOND TERMINAL\rE\rE\rE\r" + kLeaveSession);
  EXPECT_EQ(Wait(second), 0) << ReadBytes(h.Dir().File("second-log"));
  const auto waited = std::chrono::steady_clock::now() - started;
  const std::string log = ReadBytes(h.Dir().File("second-log"));
  EXPECT_NE(
      log.find("refused: Stock item A2 is open on another terminal. "
               "Record 5 of the file " +
               h.Dir().File("STOCK") + " is being changed by INITEM since "),
      std::string::npos)
      << log;
  EXPECT_NE(log.find(", process " + std::to_string(::getpid()) +
                     ". Nothing has been changed."),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("file in use"), std::string::npos) << log;
  EXPECT_EQ(log.find("hint "), std::string::npos) << "an answer was refused";
  EXPECT_GE(waited, kTestPatience);
  EXPECT_LT(waited, std::chrono::seconds(20));
  // Only the second terminal's own item changed meanwhile.
  std::string expected = before;
  expected.replace((kFreeRecord - 1) * 128, 30, Padded("SECOND TERMINAL", 30));
  EXPECT_EQ(ReadBytes(h.Dir().File("STOCK")), expected);

  first.Finish("E\rE\rE\r" + kLeaveSession);
  EXPECT_EQ(Description(h, kWidgetRecord), Padded("FIRST TERMINAL", 30));
  EXPECT_EQ(Description(h, kFreeRecord), Padded("SECOND TERMINAL", 30));
  // The note of who held the item went with the lock.
  EXPECT_FALSE(FileExists(h.Dir().File("STOCK.5.LCK")));
}

TEST(StockTerminals, AnItemLetGoWithinAFewSecondsIsHadAfterAll) {
  Harness h;
  WriteStockCompany(h);
  // Patience enough that the second terminal is still waiting when the
  // first lets the item go.
  const std::string session = WriteSessionFile(h, "3");

  FirstTerminal first(h, "INITEM", "A\rA2\r");

  const pid_t second =
      SpawnSecond(h, session, "INITEM",
                  "A\rA2\r1\rSECOND TERMINAL\rE\rE\rE\r" + kLeaveSession);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  first.Finish("C\rE\rE\r" + kLeaveSession);  // gives A2 up unchanged
  EXPECT_EQ(Wait(second), 0) << ReadBytes(h.Dir().File("second-log"));
  const std::string log = ReadBytes(h.Dir().File("second-log"));
  EXPECT_EQ(log.find("refused"), std::string::npos) << log;
  EXPECT_EQ(Description(h, kWidgetRecord), Padded("SECOND TERMINAL", 30));
}

std::string UnitName(const Harness& h, int unit) {
  const Outcome<UnitTable> read =
      ParseUnitTable(ReadBytes(h.Dir().File("UNITS")));
  return read.ok() ? read.value().Name(unit) : "(unreadable)";
}

TEST(StockTerminals, TheUnitTableBeingAmendedElsewhereIsRefusedInWords) {
  Harness h;
  WriteStockCompany(h);
  const std::string session = WriteSessionFile(h);
  const std::string before = ReadBytes(h.Dir().File("UNITS"));

  // Held at "Field No. ", UNITS held.
  FirstTerminal first(h, "INUNITS", "A\r1\rFIRST\r");

  const auto started = std::chrono::steady_clock::now();
  const pid_t second =
      SpawnSecond(h, session, "INUNITS", "A\r E\r" + kLeaveSession);
  EXPECT_EQ(Wait(second), 0) << ReadBytes(h.Dir().File("second-log"));
  const auto waited = std::chrono::steady_clock::now() - started;
  const std::string log = ReadBytes(h.Dir().File("second-log"));
  EXPECT_NE(log.find("refused: The file " + h.Dir().File("UNITS") +
                     " is in use by INUNITS since "),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(", process " + std::to_string(::getpid()) +
                     ". Nothing has been changed."),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("hint "), std::string::npos) << "an answer was refused";
  EXPECT_GE(waited, kTestPatience);
  EXPECT_LT(waited, std::chrono::seconds(20));
  EXPECT_EQ(ReadBytes(h.Dir().File("UNITS")), before);

  first.Finish("E\rE\r" + kLeaveSession);
  EXPECT_EQ(UnitName(h, 1), "FIRST");
  EXPECT_FALSE(FileExists(h.Dir().File("UNITS.LCK")));
}

// The second terminal waits while the first saves, then amends the table
// the first saved: neither change is lost.
TEST(StockTerminals, TwoUnitTableSavesInTurnKeepBothChanges) {
  Harness h;
  WriteStockCompany(h);
  // Patience enough that the second terminal is still waiting when the
  // first saves.
  const std::string session = WriteSessionFile(h, "3");

  FirstTerminal first(h, "INUNITS", "A\r1\rFIRST\r");

  const pid_t second = SpawnSecond(h, session, "INUNITS",
                                   "A\r2\rSECOND\rE\rE\r" + kLeaveSession);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  first.Finish("E\rE\r" + kLeaveSession);  // saves FIRST
  EXPECT_EQ(Wait(second), 0) << ReadBytes(h.Dir().File("second-log"));
  const std::string log = ReadBytes(h.Dir().File("second-log"));
  EXPECT_EQ(log.find("refused"), std::string::npos) << log;
  EXPECT_EQ(UnitName(h, 1), "FIRST");
  EXPECT_EQ(UnitName(h, 2), "SECOND");
  EXPECT_EQ(UnitName(h, 3), SampleUnitNames()[2]);
}

// What the refused operator sees: the refusal screen of the program, naming
// what is held, by whom and since when, over "Press any key to continue".
struct HeldElsewhere {
  std::string name;
  std::string program;
  std::string holding_keys;  // the first terminal's, up to where it holds
  std::string trying_keys;   // the second's, up to the refusal
  std::string title;
  // How the message's lines begin, from row 8; the last names the holder.
  std::vector<std::string> lines;
};

TEST(StockTerminals, TheRefusalScreenSaysWhatIsHeldByWhomAndSinceWhen) {
  const HeldElsewhere cases[] = {
      {"item",
       "INITEM",
       "A\rA2\r",
       "A\rA2\r",
       "STOCK FILE MAINTENANCE",
       {"Stock item A2 is open on another terminal.",
        "Record 5 of the file STOCK", "is being changed by INITEM since "}},
      {"unit table",
       "INUNITS",
       "A\r",
       "A\r",
       "UNIT TABLE AMEND/PRINT",
       {"The file UNITS", "is in use by INUNITS since "}},
  };
  for (const HeldElsewhere& c : cases) {
    SCOPED_TRACE(c.name);
    Harness first;
    WriteStockCompany(first);
    FirstTerminal holder(first, c.program, c.holding_keys);

    // A second session of this process on the same folder: its own open
    // files, so its own locks.
    Harness second;
    second.session = first.session;
    second.platform().lock_patience = kTestPatience;
    const SessionResult refused = second.Run(c.program, c.trying_keys);
    EXPECT_EQ(refused.status, kExitKeysExhausted) << refused.message;
    const std::string prefix = first.session.stock_path;
    auto shown = [&](int row) {
      std::string text = second.Row(row);
      const std::size_t at = text.find(prefix);
      if (at != std::string::npos) text.erase(at, prefix.size());
      return text.substr(text.find_first_not_of(' '));
    };
    EXPECT_NE(second.ScreenText().find(c.title), std::string::npos)
        << second.ScreenText();
    int row = 8;
    for (const std::string& line : c.lines)
      EXPECT_EQ(shown(row++).rfind(line, 0), 0u) << second.ScreenText();
    EXPECT_NE(
        shown(row - 1).find(", process " + std::to_string(::getpid()) + "."),
        std::string::npos);
    EXPECT_EQ(shown(row).rfind("Nothing has been changed.", 0), 0u);
    EXPECT_EQ(shown(row + 2).rfind("Press any key to continue", 0), 0u);

    holder.Finish("C\rE\rE\r" + kLeaveSession);
  }
}

}  // namespace
}  // namespace books::testing

namespace books::testing {
namespace {

double StockOf(const Harness& h, long record) {
  const std::string bytes = Record(ReadBytes(h.Dir().File("STOCK")), record);
  return DecodeItem(std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                    StockOptions{})
      .current_stock;
}

TEST(StockTerminals, TwoMovementRunsOnOneItemBothLand) {
  Harness h;
  WriteStockCompany(h);  // the widget holds 4
  const std::string session = WriteSessionFile(h);

  // The first terminal has typed an issue of 3 and waits before ending
  // its run; meanwhile the second receives 10 and saves.
  FirstTerminal first(h, "INMOVE", "A2\rI\rI1\r\r3\r");
  const pid_t second = SpawnSecond(
      h, session, "INMOVE", "A2\rR\rG1\r\r10\r1\r\rE\rE\r" + kLeaveSession);
  EXPECT_EQ(Wait(second), 0) << ReadBytes(h.Dir().File("second-log"));
  EXPECT_EQ(StockOf(h, kWidgetRecord), 14);

  // The first run is built on the second's, not over it.
  first.Finish("E\rE\r" + kLeaveSession);
  EXPECT_EQ(StockOf(h, kWidgetRecord), 11);
  FileSystem disk;
  const Outcome<MovementHistory> history =
      ReadMovementFile(disk, h.Dir().File("STKMOVE"));
  ASSERT_TRUE(history.ok()) << history.reason();
  ASSERT_EQ(history.value().movements.size(), 2u);
  EXPECT_EQ(history.value().movements[0].stock_after, 14);
  EXPECT_EQ(history.value().movements[1].stock_after, 11);
  EXPECT_EQ(history.value().movements[1].run, 2);
}

}  // namespace
}  // namespace books::testing

namespace books::testing {
namespace {

// A company whose stock is joined to the ledger: a movement run and a
// posting run change the same accounts (3 and 4) at once, each in its own
// update. The second terminal's run lands while the first has its run
// typed; then the first saves on top of it: neither is lost, the chains
// hold every posting, and `acct check` finds the books sound, saying only
// that the stock account no longer holds what the stock is worth (the
// posting run moved it by hand).
struct JoinedTurn {
  std::string name;
  std::string first_program;
  std::string first_keys;  // typed, then held before the run is saved
  std::string first_finish;
  std::string second_program;
  std::string second_keys;
};

// LGPOST: 10.00 from account 4 to account 3.
const std::string kPostingKeys =
    "\r" + LineKeys("010387", "3", "P1", "10", "4", "P1", "10");
const std::string kPostingFinish = "E\rE\rN" + kLeaveSession;
// INMOVE: 8 of the widget received at 10.00 (80.00 from 4 to 3).
const std::string kMovementKeys = "A2\rR\rG1\r\r8\r10\r\r";
const std::string kMovementFinish = "E\rE\r" + kLeaveSession;

TEST(StockTerminals, AJoinedMovementRunAndAPostingRunAtOnceBothLand) {
  const JoinedTurn turns[] = {
      {"posting lands while the movement run is typed", "INMOVE", kMovementKeys,
       kMovementFinish, "LGPOST", kPostingKeys + kPostingFinish},
      {"movement run lands while the posting run is typed", "LGPOST",
       kPostingKeys, kPostingFinish, "INMOVE", kMovementKeys + kMovementFinish},
  };
  for (const JoinedTurn& turn : turns) {
    SCOPED_TRACE(turn.name);
    Harness h;
    WriteJoinedCompany(h);
    h.session.valuation = "average";  // a receipt is worth what it cost
    const std::string session = WriteSessionFile(h);
    FirstTerminal first(h, turn.first_program, turn.first_keys);
    const pid_t second =
        SpawnSecond(h, session, turn.second_program, turn.second_keys);
    EXPECT_EQ(Wait(second), 0) << ReadBytes(h.Dir().File("second-log"));
    first.Finish(turn.first_finish);

    const StoredLedger ledger = ReadLedger(h.Dir().Path());
    EXPECT_NEAR(ledger.accounts[2].balance, 90, 1e-9);
    EXPECT_NEAR(ledger.accounts[3].balance, -90, 1e-9);
    // Four postings after the control record, each in its account's chain.
    EXPECT_EQ(ledger.last_record, 5);
    for (int account : {3, 4}) {
      double total = 0;
      int linked = 0;
      for (int r = ledger.accounts[account - 1].first_posting; r != 0;
           r = ledger.postings[static_cast<std::size_t>(r - 2)].next_posting) {
        total += ledger.postings[static_cast<std::size_t>(r - 2)].amount;
        if (++linked > 4) break;
      }
      EXPECT_EQ(linked, 2) << "account " << account;
      EXPECT_NEAR(total, ledger.accounts[account - 1].balance, 1e-9);
    }
    EXPECT_EQ(StockOf(h, kWidgetRecord), 12);
    const BooksChecked checked = CheckBooks(h.session);
    for (const Finding& finding : checked.findings)
      ADD_FAILURE() << finding.Line();
    ASSERT_EQ(checked.warnings.size(), 1u);
    EXPECT_EQ(checked.warnings[0],
              "warning: the stock is worth 80.00 (average cost) but the stock "
              "account 3 holds 90.00");
  }
}

// The same two programs as processes side by side, each saving several
// runs as fast as it can: every run of both lands, whichever waits.
TEST(StockTerminals, JoinedMovementRunsAndPostingRunsSideBySideLoseNothing) {
  constexpr int kRuns = 6;
  Harness h;
  WriteJoinedCompany(h);
  h.session.valuation = "average";
  const std::string session = WriteSessionFile(h, "10");
  std::string movements;
  std::string postings;
  for (int run = 1; run <= kRuns; ++run) {
    movements += "A2\rR\rG" + std::to_string(run) + "\r\r1\r10\r\rE\r";
    postings +=
        "\r" + LineKeys("010387", "3", "P1", "1", "4", "P1", "1") + "E\rE\r";
  }
  WriteTextFile(h.Dir().File("move-keys"), movements + "E\r" + kLeaveSession);
  WriteTextFile(h.Dir().File("post-keys"), postings + "N" + kLeaveSession);
  const pid_t mover =
      Spawn({"start", session, "INMOVE", "--keys", h.Dir().File("move-keys"),
             "--log", h.Dir().File("move-log")});
  const pid_t poster =
      Spawn({"start", session, "LGPOST", "--keys", h.Dir().File("post-keys"),
             "--log", h.Dir().File("post-log")});
  EXPECT_EQ(Wait(mover), 0) << ReadBytes(h.Dir().File("move-log"));
  EXPECT_EQ(Wait(poster), 0) << ReadBytes(h.Dir().File("post-log"));
  for (const char* log : {"move-log", "post-log"})
    EXPECT_EQ(ReadBytes(h.Dir().File(log)).find("refused"), std::string::npos)
        << ReadBytes(h.Dir().File(log));

  const StoredLedger ledger = ReadLedger(h.Dir().Path());
  EXPECT_NEAR(ledger.accounts[2].balance, kRuns * 11.0, 1e-9);
  EXPECT_NEAR(ledger.accounts[3].balance, -kRuns * 11.0, 1e-9);
  EXPECT_EQ(ledger.last_record, 1 + 4 * kRuns);
  EXPECT_EQ(StockOf(h, kWidgetRecord), 4 + kRuns);
  FileSystem disk;
  const Outcome<MovementHistory> history =
      ReadMovementFile(disk, h.Dir().File("STKMOVE"));
  ASSERT_TRUE(history.ok()) << history.reason();
  EXPECT_EQ(history.value().movements.size(), static_cast<std::size_t>(kRuns));
  for (const Finding& finding : CheckBooks(h.session).findings)
    ADD_FAILURE() << finding.Line();
}

}  // namespace
}  // namespace books::testing
