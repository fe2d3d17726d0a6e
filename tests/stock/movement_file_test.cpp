/*
 * Fixes the byte layout of a stock movement record and the rules for reading a whole movement
 * file. One sample receipt is the base of the tests: it is encoded, compared or damaged through a
 * view onto the same bytes, and decoded again. The file test lays a control record and movement
 * records end to end on disk and reads them back, the control record's count deciding how many are
 * read. Refusals are matched by fragments of their wording, so rewording a message can fail a test
 * here.
 */
#include "stock/movement_file.h"

#include <gtest/gtest.h>

#include <functional>

#include "library/record_view.h"
#include "storage/file_system.h"
#include "tests/kit/file_bytes.h"
#include "tests/kit/temp_dir.h"

namespace books::testing {
namespace {

// The figures agree, 8 at 10.25 making 82, and are exact in binary, as is 870315 in single
// precision, so the tests can compare with EXPECT_EQ and need no tolerance.
Movement Receipt() {
  Movement m;
  m.category = "BX";
  m.sequence = 12;
  m.kind = MovementKind::kReceipt;
  m.reference = "G1001";
  m.date = 870315;
  m.quantity = 8;
  m.unit_cost = 10.25;
  m.value = 82;
  m.stock_after = 11.5;
  m.supplier = 3;
  m.run = 4;
  m.reason = "";
  m.cost_before = 9.5;
  return m;
}

// The offsets leave no gap: each field starts where the one before it ends, from the category at 0
// to the 11 blanks at 85 that fill the record to 96 bytes.
TEST(MovementFileTest, ARecordHoldsEachFieldAtItsDocumentedPlace) {
  Movement m = Receipt();
  m.kind = MovementKind::kAdjustment;
  m.reason = "SHELF COUNT";
  std::vector<std::uint8_t> record = EncodeMovement(m);
  ASSERT_EQ(record.size(), 96u);
  RecordView view(record);
  EXPECT_EQ(view.Text(0, 2), "BX");
  EXPECT_EQ(view.Int16(2), 12);
  EXPECT_EQ(view.Text(4, 1), "A");
  EXPECT_EQ(view.Text(5, 6), "G1001 ");
  EXPECT_EQ(view.Single(11), 870315.0f);
  EXPECT_EQ(view.Double(15), 8);
  EXPECT_EQ(view.Double(23), 10.25);
  EXPECT_EQ(view.Double(31), 82);
  EXPECT_EQ(view.Double(39), 11.5);
  EXPECT_EQ(view.Int16(47), 3);
  EXPECT_EQ(view.Double(49), 4);
  EXPECT_EQ(view.Text(57, 20), "SHELF COUNT         ");
  EXPECT_EQ(view.Double(77), 9.5);
  EXPECT_EQ(view.Text(85, 11), std::string(11, ' '));

  const Outcome<Movement> back = DecodeMovement(record);
  ASSERT_TRUE(back.ok()) << back.reason();
  EXPECT_EQ(back.value().category, "BX");
  EXPECT_EQ(back.value().reference, "G1001");
  EXPECT_EQ(back.value().reason, "SHELF COUNT");
  EXPECT_EQ(back.value().kind, MovementKind::kAdjustment);
  // Encoding the decoded movement again covers the fields not compared one by one, such as the
  // date, the supplier and the cost before.
  EXPECT_EQ(EncodeMovement(back.value()), record);
}

TEST(MovementFileTest, RefusesARecordThatIsNoMovement) {
  // Each case spoils one field of an otherwise good record, and the reason must name that field.
  // The dates fail for month 13, for day 0 and for a fraction of a day.
  struct Damage {
    const char* what;
    std::function<void(RecordView&)> spoil;
  } damages[] = {
      {"category", [](RecordView& v) { v.PutText(0, 2, "a1"); }},
      {"category", [](RecordView& v) { v.PutText(0, 2, " A"); }},
      {"sequence", [](RecordView& v) { v.PutInt16(2, 0); }},
      {"kind", [](RecordView& v) { v.PutText(4, 1, "X"); }},
      {"date", [](RecordView& v) { v.PutSingle(11, 871315); }},
      {"date", [](RecordView& v) { v.PutSingle(11, 870300); }},
      {"date", [](RecordView& v) { v.PutSingle(11, 870315.5); }},
      {"run", [](RecordView& v) { v.PutDouble(49, -1); }},
  };
  for (const Damage& damage : damages) {
    std::vector<std::uint8_t> record = EncodeMovement(Receipt());
    RecordView view(record);
    damage.spoil(view);
    const Outcome<Movement> read = DecodeMovement(record);
    EXPECT_FALSE(read.ok()) << damage.what;
    EXPECT_NE(read.reason().find(damage.what), std::string::npos)
        << read.reason();
  }
  // One byte short of the 96 a record takes: refused rather than read past its end.
  EXPECT_FALSE(DecodeMovement(std::vector<std::uint8_t>(95, ' ')).ok());
}

std::string Bytes(const std::vector<std::uint8_t>& record) {
  return std::string(record.begin(), record.end());
}

TEST(MovementFileTest, ReadsTheMovementsTheControlRecordCounts) {
  TempDir dir;
  FileSystem disk;
  const std::string path = dir.File("STKMOVE");
  // A company made before the file: no movements, nothing made.
  Outcome<MovementHistory> none = ReadMovementFile(disk, path);
  ASSERT_TRUE(none.ok());
  EXPECT_TRUE(none.value().movements.empty());
  EXPECT_FALSE(disk.Exists(path));

  Movement second = Receipt();
  second.kind = MovementKind::kIssue;
  second.quantity = -3;
  // Two counted; a third record beyond the count (a run that was never
  // committed would not leave one, but a copy might) is not read.
  WriteBytes(path, Bytes(EncodeMovementControl({2, 4})) +
                       Bytes(EncodeMovement(Receipt())) +
                       Bytes(EncodeMovement(second)) + std::string(96, 'Z'));
  Outcome<MovementHistory> read = ReadMovementFile(disk, path);
  ASSERT_TRUE(read.ok()) << read.reason();
  ASSERT_EQ(read.value().movements.size(), 2u);
  EXPECT_EQ(read.value().movements[1].quantity, -3);
  EXPECT_EQ(read.value().control.last_run, 4);

  struct Broken {
    std::string bytes;
    std::string says;
  } broken[] = {
      {Bytes(EncodeMovementControl({3, 4})) + Bytes(EncodeMovement(Receipt())),
       "counts 3 movements, but the file holds 1"},
      // Beyond any integer: said as it is, not cast.
      {Bytes(EncodeMovementControl({1e30, 4})) +
           Bytes(EncodeMovement(Receipt())),
       "movements, but the file holds 1"},
      {Bytes(EncodeMovementControl({1.5, 4})) +
           Bytes(EncodeMovement(Receipt())),
       "whole numbers"},
      {Bytes(EncodeMovementControl({2, 4})) + Bytes(EncodeMovement(Receipt())) +
           std::string(96, 'Z'),
       "record 3 is no movement"},
  };
  // Each case overwrites the same file. The last has bytes enough for its count of 2 and fails on
  // what they hold: the control record is record 1, so the second movement is record 3.
  for (const Broken& b : broken) {
    WriteBytes(path, b.bytes);
    const Outcome<MovementHistory> refused = ReadMovementFile(disk, path);
    ASSERT_FALSE(refused.ok()) << b.says;
    EXPECT_NE(refused.reason().find(b.says), std::string::npos)
        << refused.reason();
    EXPECT_NE(refused.reason().find(path), std::string::npos);
  }
}

}  // namespace
}  // namespace books::testing
