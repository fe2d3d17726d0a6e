// Two terminals on one stock file: an operator who opens an item that
// another terminal is changing is told who holds it and since when, nothing
// is changed, and the session carries on with another item.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/text_file.h"
#include "stock/unit_table.h"
#include "tests/durability/processes.h"
#include "tests/durability/stock_scenarios.h"
#include "tests/posting/posting_keys.h"
#include "tests/stock/stock_fixture.h"

namespace books::testing {
namespace {

constexpr long kWidgetRecord = 5;  // A2
constexpr long kFreeRecord = 6;    // A3

std::string Description(const Harness& h, long record) {
  return Record(ReadBytes(h.Dir().File("STOCK")), record).substr(0, 30);
}

TEST(StockTerminals, AnItemBeingChangedElsewhereIsRefusedAndTheSessionGoesOn) {
  Harness h;
  WriteStockCompany(h);
  const std::string session = WriteSessionFile(h);

  HeldKeys first_keys;
  h.platform().keys = &first_keys;
  std::thread first(
      [&] { RunSession(h.registry, h.session, h.platform(), "INITEM"); });
  first_keys.Give("A\rA2\r1\rFIRST TERMINAL\r");
  first_keys.AwaitWaiting();  // at "Field No. ", A2 open
  const std::string before = ReadBytes(h.Dir().File("STOCK"));

  // The second terminal asks for the same item, is told, then saves A3.
  WriteTextFile(h.Dir().File("second-keys"),
                "A\rA2\r A3\r1\rSECOND TERMINAL\rE\rE\rE\r" + kLeaveSession);
  const auto started = std::chrono::steady_clock::now();
  const pid_t second =
      Spawn({"start", session, "INITEM", "--keys", h.Dir().File("second-keys"),
             "--log", h.Dir().File("second-log")});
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
  EXPECT_GE(waited, std::chrono::seconds(2));
  EXPECT_LT(waited, std::chrono::seconds(20));
  // Only the second terminal's own item changed meanwhile.
  std::string expected = before;
  expected.replace((kFreeRecord - 1) * 128, 30, Padded("SECOND TERMINAL", 30));
  EXPECT_EQ(ReadBytes(h.Dir().File("STOCK")), expected);

  first_keys.Give("E\rE\rE\r" + kLeaveSession);
  first.join();
  EXPECT_EQ(Description(h, kWidgetRecord), Padded("FIRST TERMINAL", 30));
  EXPECT_EQ(Description(h, kFreeRecord), Padded("SECOND TERMINAL", 30));
  // The note of who held the item went with the lock.
  EXPECT_FALSE(FileExists(h.Dir().File("STOCK.5.LCK")));
}

TEST(StockTerminals, AnItemLetGoWithinAFewSecondsIsHadAfterAll) {
  Harness h;
  WriteStockCompany(h);
  const std::string session = WriteSessionFile(h);

  HeldKeys first_keys;
  h.platform().keys = &first_keys;
  std::thread first(
      [&] { RunSession(h.registry, h.session, h.platform(), "INITEM"); });
  first_keys.Give("A\rA2\r");
  first_keys.AwaitWaiting();

  WriteTextFile(h.Dir().File("second-keys"),
                "A\rA2\r1\rSECOND TERMINAL\rE\rE\rE\r" + kLeaveSession);
  const pid_t second =
      Spawn({"start", session, "INITEM", "--keys", h.Dir().File("second-keys"),
             "--log", h.Dir().File("second-log")});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  first_keys.Give("C\rE\rE\r" + kLeaveSession);  // gives A2 up unchanged
  first.join();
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

  HeldKeys first_keys;
  h.platform().keys = &first_keys;
  std::thread first(
      [&] { RunSession(h.registry, h.session, h.platform(), "INUNITS"); });
  first_keys.Give("A\r1\rFIRST\r");
  first_keys.AwaitWaiting();  // at "Field No. ", UNITS held

  WriteTextFile(h.Dir().File("second-keys"), "A\r E\r" + kLeaveSession);
  const auto started = std::chrono::steady_clock::now();
  const pid_t second =
      Spawn({"start", session, "INUNITS", "--keys", h.Dir().File("second-keys"),
             "--log", h.Dir().File("second-log")});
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
  EXPECT_GE(waited, std::chrono::seconds(2));
  EXPECT_LT(waited, std::chrono::seconds(20));
  EXPECT_EQ(ReadBytes(h.Dir().File("UNITS")), before);

  first_keys.Give("E\rE\r" + kLeaveSession);
  first.join();
  EXPECT_EQ(UnitName(h, 1), "FIRST");
  EXPECT_FALSE(FileExists(h.Dir().File("UNITS.LCK")));
}

// The second terminal waits while the first saves, then amends the table
// the first saved: neither change is lost.
TEST(StockTerminals, TwoUnitTableSavesInTurnKeepBothChanges) {
  Harness h;
  WriteStockCompany(h);
  const std::string session = WriteSessionFile(h);

  HeldKeys first_keys;
  h.platform().keys = &first_keys;
  std::thread first(
      [&] { RunSession(h.registry, h.session, h.platform(), "INUNITS"); });
  first_keys.Give("A\r1\rFIRST\r");
  first_keys.AwaitWaiting();

  WriteTextFile(h.Dir().File("second-keys"),
                "A\r2\rSECOND\rE\rE\r" + kLeaveSession);
  const pid_t second =
      Spawn({"start", session, "INUNITS", "--keys", h.Dir().File("second-keys"),
             "--log", h.Dir().File("second-log")});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  first_keys.Give("E\rE\r" + kLeaveSession);  // saves FIRST
  first.join();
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
    HeldKeys first_keys;
    first.platform().keys = &first_keys;
    std::thread holder([&] {
      RunSession(first.registry, first.session, first.platform(), c.program);
    });
    first_keys.Give(c.holding_keys);
    first_keys.AwaitWaiting();

    // A second session of this process on the same folder: its own open
    // files, so its own locks.
    Harness second;
    second.session = first.session;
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

    first_keys.Give("C\rE\rE\r" + kLeaveSession);
    holder.join();
  }
}

}  // namespace
}  // namespace books::testing
