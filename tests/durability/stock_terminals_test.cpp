// Two terminals on one stock file: an operator who opens an item that
// another terminal is changing is told who holds it and since when, nothing
// is changed, and the session carries on with another item.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/text_file.h"
#include "tests/durability/processes.h"
#include "tests/posting/posting_keys.h"
#include "tests/stock/stock_fixture.h"

namespace books::testing {
namespace {

constexpr long kWidgetRecord = 5;  // A2
constexpr long kFreeRecord = 6;    // A3

void WriteStockCompany(Harness& h) {
  h.session.installation_options = std::string(49, 'Y');
  ItemValues widget;
  widget.description = "WIDGET";
  WriteStockFixture(
      h, {{"A", 3, "HARDWARE", {{2, widget}}}, {"B", 2, "PAINTS", {}}});
}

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
  EXPECT_NE(log.find("refused: Record 5 of the file " + h.Dir().File("STOCK") +
                     " is being changed by INITEM since "),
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

}  // namespace
}  // namespace books::testing
