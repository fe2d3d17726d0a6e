// The movement file of a company that has none yet: made only by a run
// that is saved, under STOCK's hold, so that a refused run leaves the
// folder as it was, a run saved meanwhile on another terminal is built on,
// and the recovery of a run left cut short holds it with STOCK.
#include "books/movement_save.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "stock/movement_file.h"
#include "stock/movement_run.h"
#include "stock/stock_file.h"
#include "stockimport/stock_import.h"
#include "storage/file_table.h"
#include "storage/journal.h"
#include "storage/text_file.h"
#include "tests/durability/processes.h"
#include "tests/durability/stock_scenarios.h"

namespace books::testing {
namespace {

// A receipt of 8 widgets at 10.00, as INMOVE's keys and as a file.
const std::string kReceiptKeys = "A2\rR\rG1\r\r8\r10\r\r";
constexpr char kReceiptCsv[] =
    "item,kind,reference,date,quantity,unit_cost,supplier,reason\r\n"
    "A2,receipt,G1,15.03.87,8,10,,\r\n";

constexpr long kWidgetRecord = 5;  // A2

std::string MovementPath(const Harness& h) { return h.Dir().File("STKMOVE"); }

double StockOf(const Harness& h, long record) {
  const std::string bytes = Record(ReadBytes(h.Dir().File("STOCK")), record);
  return DecodeItem(std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                    StockOptions{})
      .current_stock;
}

// Another terminal in the middle of its own save: STOCK's write byte kept
// by an opening of its own until the object goes.
class StockBeingWritten {
 public:
  explicit StockBeingWritten(const Harness& h) {
    files_.Open(1, h.Dir().File("STOCK"), kStockRecordLength);
    EXPECT_TRUE(files_.Lock(1, kWriteRange, LockKind::kAlone,
                            std::chrono::milliseconds(0)));
  }
  ~StockBeingWritten() { files_.CloseAll(); }

 private:
  FileTable files_;
};

int ImportReceipt(Harness& h, std::string& said) {
  WriteBytes(ImportPath(h), kReceiptCsv);
  StockImportRequest request;
  request.csv_path = ImportPath(h);
  std::ostringstream out, err;
  const int status =
      ImportStockMovements(h.session, h.platform(), request, out, err);
  said = err.str();
  return status;
}

struct RefusedSave {
  std::string name;
  // Runs the save while STOCK is kept; says what the operator was told.
  std::function<std::string(Harness&)> run;
};

// A save refused under the hold (here because another terminal keeps
// STOCK longer than the patience) changes no byte and makes no file; the
// same run saved once STOCK is free makes the movement file.
TEST(MovementSave, ARunRefusedUnderTheHoldMakesNoMovementFile) {
  const RefusedSave cases[] = {
      {"INMOVE",
       [](Harness& h) {
         // Saved and refused, the refusal dismissed, the run cancelled.
         const SessionResult run =
             h.Run("INMOVE", kReceiptKeys + "E\r" + " " + "C\rY\r" + "E\r" +
                                 kLeaveSession);
         EXPECT_EQ(run.status, kExitOk) << run.message;
         std::string said;
         for (const std::string& event : h.LogEvents("refused: "))
           said += event;
         return said;
       }},
      {"acct stock-import",
       [](Harness& h) {
         std::string said;
         EXPECT_NE(ImportReceipt(h, said), kExitOk);
         return said;
       }},
  };
  for (const RefusedSave& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    WriteStockCompany(h);
    h.platform().lock_patience = std::chrono::milliseconds(50);
    const std::string stock = ReadBytes(h.Dir().File("STOCK"));
    {
      StockBeingWritten elsewhere(h);
      const std::string said = c.run(h);
      EXPECT_NE(said.find("Nothing has been saved."), std::string::npos)
          << said;
    }
    EXPECT_FALSE(FileExists(MovementPath(h)));
    EXPECT_EQ(ReadBytes(h.Dir().File("STOCK")), stock);

    std::string said;
    EXPECT_EQ(ImportReceipt(h, said), kExitOk) << said;
    EXPECT_EQ(ReadBytes(MovementPath(h)).size(), 2u * kMovementRecordLength);
  }
}

// Two terminals each begin their company's first run; the second waits for
// STOCK while the first lands and makes the movement file. The second is
// worked out on that file once it has the hold: its run is the second, its
// movement after the first's, which stays.
TEST(MovementSave, AMovementFileMadeWhileWaitingForTheHoldIsBuiltOn) {
  // What the first terminal's run leaves, made apart.
  Harness first;
  WriteStockCompany(first);
  std::string said;
  ASSERT_EQ(ImportReceipt(first, said), kExitOk) << said;
  const std::string first_stock = ReadBytes(first.Dir().File("STOCK"));
  const std::string first_movements = ReadBytes(MovementPath(first));

  Harness h;
  WriteStockCompany(h);
  const std::string session = WriteSessionFile(h, "5");
  const std::string log = h.Dir().File("second-log");
  WriteTextFile(h.Dir().File("second-keys"),
                kReceiptKeys + "E\r" + "E\r" + kLeaveSession);
  pid_t second = 0;
  {
    StockBeingWritten elsewhere(h);
    second = Spawn({"start", session, "INMOVE", "--keys",
                    h.Dir().File("second-keys"), "--log", log});
    // Waiting for STOCK, with no movement file yet.
    const auto give_up =
        std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ReadBytes(log).find("wait STOCK") == std::string::npos &&
           std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_NE(ReadBytes(log).find("wait STOCK"), std::string::npos)
        << ReadBytes(log);
    EXPECT_FALSE(FileExists(MovementPath(h)));
    // The first terminal's run lands.
    WriteBytes(h.Dir().File("STOCK"), first_stock);
    WriteBytes(MovementPath(h), first_movements);
  }
  EXPECT_EQ(Wait(second), 0) << ReadBytes(log);
  EXPECT_NE(ReadBytes(log).find("saved movement run 2"), std::string::npos)
      << ReadBytes(log);
  const std::string movements = ReadBytes(MovementPath(h));
  ASSERT_EQ(movements.size(), 3u * kMovementRecordLength);
  EXPECT_EQ(movements.substr(kMovementRecordLength, kMovementRecordLength),
            first_movements.substr(kMovementRecordLength));
  // Both receipts are in the widget's stock: 4 + 8 + 8.
  EXPECT_EQ(StockOf(h, kWidgetRecord), 20);
}

// A movement run committed and cut short before its writes, left in
// STOCK's journal after the session began: the program that opens STOCK
// finishes it holding the movement file's write byte as well as STOCK's,
// so that no other writer of either comes in between.
TEST(MovementSave, ARunLeftInTheJournalIsFinishedHoldingTheMovementFile) {
  Harness made;
  WriteStockCompany(made);
  std::string said;
  ASSERT_EQ(ImportReceipt(made, said), kExitOk) << said;

  Harness h;
  WriteStockCompany(h);
  // The company before the run, and the run's records in the journal.
  const std::string stock_after = ReadBytes(made.Dir().File("STOCK"));
  const std::string movements_after = ReadBytes(MovementPath(made));
  WriteBytes(MovementPath(h), "");
  Journal journal{kMovementRunLabel, {}};
  const auto record = [](const std::string& bytes, long number, int length) {
    const std::string part =
        bytes.substr(static_cast<std::size_t>((number - 1) * length),
                     static_cast<std::size_t>(length));
    return std::vector<std::uint8_t>(part.begin(), part.end());
  };
  for (long r = 1; r <= 2; ++r)
    journal.entries.push_back(
        {JournalEntry::Kind::kRecord, MovementPath(h), r,
         record(movements_after, r, kMovementRecordLength)});
  const long stock_records =
      static_cast<long>(stock_after.size()) / kStockRecordLength;
  for (long r = 1; r <= stock_records; ++r)
    journal.entries.push_back({JournalEntry::Kind::kRecord,
                               h.Dir().File("STOCK"), r,
                               record(stock_after, r, kStockRecordLength)});
  const std::vector<std::uint8_t> encoded = EncodeJournal(journal);
  const std::string journal_path = h.Dir().File("STOCK.JNL");

  bool planted = false;
  bool asked = false;
  bool movements_free = true;
  h.platform().disk.SetAccessHook([&](const FileAccess& access) {
    if (!planted) {
      planted = true;
      WriteBytes(journal_path, std::string(encoded.begin(), encoded.end()));
    }
    if (IsWritePoint(access.operation) && !asked && FileExists(journal_path)) {
      asked = true;
      FileTable other;
      other.Open(1, MovementPath(h), kMovementRecordLength);
      movements_free = other.Lock(1, kWriteRange, LockKind::kAlone,
                                  std::chrono::milliseconds(0));
    }
    return false;
  });
  const SessionResult run = h.Run("INITEM", " " + LeaveStockItems());
  h.platform().disk.SetAccessHook(nullptr);
  EXPECT_EQ(run.status, kExitOk) << run.message;
  EXPECT_EQ(
      h.LogEvents("recovered"),
      std::vector<std::string>{"recovered " + std::string(kMovementRunLabel)});
  ASSERT_TRUE(asked);
  EXPECT_FALSE(movements_free) << "the movement file was not held";
  EXPECT_EQ(ReadBytes(MovementPath(h)), movements_after);
  EXPECT_EQ(ReadBytes(h.Dir().File("STOCK")), stock_after);
}

}  // namespace
}  // namespace books::testing
