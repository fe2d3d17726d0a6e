// The parts explosion file and its structures: records written and read
// back, damaged records refused, the explosion and the cost roll-up of a
// two-level bicycle worked by hand, cycles refused at every depth, and a
// save that writes only the records that change.
#include "stock/parts_file.h"

#include <gtest/gtest.h>

#include <map>

#include "library/record_view.h"
#include "stock/parts_explosion.h"

namespace books {
namespace {

// Splits item codes such as "A2" at the first digit: "A" is the category and 2 the sequence
// number. A code without a digit would make substr throw.
PartsLine Line(const std::string& assembly, const std::string& component,
               double quantity, const std::string& step = "") {
  auto item = [](const std::string& code) {
    const std::size_t digits = code.find_first_of("0123456789");
    return PartsItem{code.substr(0, digits), std::stoi(code.substr(digits))};
  };
  return {item(assembly), item(component), quantity, step};
}

PartsItem Item(const std::string& category, int sequence) {
  return {category, sequence};
}

// The bicycle A2: two wheels B2, a frame C2 and four bolts C3; a wheel is
// 36 spokes C4, a rim C5 and two bolts.
std::vector<PartsLine> Bicycle() {
  // The order matters: behind the control record these six lines become records 2 to 7, and the
  // save test below counts on those numbers.
  return {Line("A2", "B2", 2, "FIT WHEELS"),
          Line("A2", "C2", 1, "FRAME"),
          Line("A2", "C3", 4),
          Line("B2", "C4", 36, "LACE"),
          Line("B2", "C5", 1, "TRUE RIM"),
          Line("B2", "C3", 2)};
}

// An item not in the table costs 0, the assemblies A2 and B2 among them, so a roll-up that asked
// for an assembly's own cost instead of adding up its lines would come out wrong.
double PartCostOf(const PartsItem& item) {
  static const std::map<std::string, double> costs = {
      {"C2", 50}, {"C3", 0.10}, {"C4", 0.25}, {"C5", 8}};
  const auto found = costs.find(item.Code());
  return found == costs.end() ? 0 : found->second;
}

// In the 64 bytes the component's category is at 4, its sequence number at 6 and the quantity at
// 8; the step fills 30 bytes from 16, and 18 blanks end the record. A category of one letter is
// padded with a blank.
TEST(PartsFileTest, ALineIsWrittenAndReadBackByteForByte) {
  const std::vector<std::uint8_t> record =
      EncodePartsLine({{"BX", 7}, {"C", 12}, 0.25, "SOLDER THE TWO LEADS"});
  ASSERT_EQ(record.size(), 64u);
  EXPECT_EQ(std::string(record.begin(), record.begin() + 2), "BX");
  EXPECT_EQ(std::string(record.begin() + 4, record.begin() + 6), "C ");
  EXPECT_EQ(std::string(record.begin() + 16, record.begin() + 46),
            "SOLDER THE TWO LEADS          ");
  EXPECT_EQ(std::string(record.begin() + 46, record.end()),
            std::string(18, ' '));
  const Outcome<PartsLine> back = DecodePartsLine(record);
  ASSERT_TRUE(back.ok()) << back.reason();
  EXPECT_EQ(back.value().assembly, Item("BX", 7));
  EXPECT_EQ(back.value().component, Item("C", 12));
  EXPECT_EQ(back.value().quantity, 0.25);
  EXPECT_EQ(back.value().step, "SOLDER THE TWO LEADS");
  EXPECT_EQ(EncodePartsLine(back.value()), record);
}

TEST(PartsFileTest, RecordsThatAreNoLineAreRefusedInWords) {
  struct Damage {
    const char* what;
    std::function<void(RecordView&)> damage;
    const char* reason;
  };
  // Each case spoils one part of a good line. Sequence number 1 is the category's title record, so
  // items start at 2. The last two cases pin the quantity range as open at both ends: 0 and 99999
  // themselves are refused.
  const std::vector<Damage> cases = {
      {"lower case", [](RecordView& v) { v.PutText(0, 2, "a"); },
       "its assembly's category code is not one or two capitals"},
      {"blank component", [](RecordView& v) { v.PutText(4, 2, ""); },
       "its component's category code is not one or two capitals"},
      {"title record", [](RecordView& v) { v.PutInt16(6, 1); },
       "its component's sequence number is below 2"},
      {"itself",
       [](RecordView& v) {
         v.PutText(4, 2, "A");
         v.PutInt16(6, 2);
       },
       "its assembly is its own component"},
      {"no quantity", [](RecordView& v) { v.PutDouble(8, 0); },
       "its quantity is not above 0 and below 99999"},
      {"too many", [](RecordView& v) { v.PutDouble(8, 99999); },
       "its quantity is not above 0 and below 99999"},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> record = EncodePartsLine(Line("A2", "B3", 1));
    // The view writes into record itself, so the decoder below sees the damage.
    RecordView view(record);
    c.damage(view);
    const Outcome<PartsLine> read = DecodePartsLine(record);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.reason(), c.reason);
  }
}

TEST(PartsFileTest, AControlRecordCountingMoreLinesThanTheFileIsRefused) {
  std::string bytes;
  for (const auto& record :
       {EncodePartsControl(3), EncodePartsLine(Bicycle()[0]),
        EncodePartsLine(Bicycle()[1])})
    bytes += std::string(record.begin(), record.end());
  const Outcome<std::vector<PartsLine>> read =
      DecodePartsFile(bytes, "/d/PARTS");
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.reason(),
            "The file PARTS cannot be used: its control record counts 3 "
            "lines, but the file holds 2.\n/d/PARTS");
  // A damaged line is named by its record.
  std::vector<std::uint8_t> bad = EncodePartsLine(Bicycle()[1]);
  // Spoils the category in the second line, which is record 3 because the control record is record
  // 1.
  bad[0] = '7';
  bytes = "";
  for (const auto& record :
       {EncodePartsControl(2), EncodePartsLine(Bicycle()[0]), bad})
    bytes += std::string(record.begin(), record.end());
  EXPECT_EQ(DecodePartsFile(bytes, "/d/PARTS").reason(),
            "The file PARTS cannot be used: record 3 is no line (its "
            "assembly's category code is not one or two capitals).\n/d/PARTS");
}

// Lines come depth first: the wheel's parts follow the wheel before the frame is reached. What is
// required is the parent's quantity times the line's: 3 x 2 = 6 wheels, then 6 x 36 = 216 spokes.
// The bolts appear twice, 12 and 12, because equal parts are not merged here.
TEST(PartsExplosionTest, TheBicycleExplodesWithTheQuantitiesMultipliedThrough) {
  const PartsStructures structures(Bicycle());
  const Outcome<std::vector<ExplodedLine>> exploded =
      Explode(structures, Item("A", 2), 3);
  ASSERT_TRUE(exploded.ok()) << exploded.reason();
  // Here per is the quantity in one of the line's direct parent, and required is the quantity for
  // the whole build.
  struct Expected {
    int level;
    std::string code;
    double per, required;
    bool assembly;
  };
  const std::vector<Expected> expected = {
      {1, "B2", 2, 6, true},  {2, "C4", 36, 216, false},
      {2, "C5", 1, 6, false}, {2, "C3", 2, 12, false},
      {1, "C2", 1, 3, false}, {1, "C3", 4, 12, false}};
  ASSERT_EQ(exploded.value().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const ExplodedLine& line = exploded.value()[i];
    EXPECT_EQ(line.level, expected[i].level) << i;
    EXPECT_EQ(line.component.Code(), expected[i].code) << i;
    EXPECT_DOUBLE_EQ(line.per_assembly, expected[i].per) << i;
    EXPECT_DOUBLE_EQ(line.required, expected[i].required) << i;
    EXPECT_EQ(line.is_assembly, expected[i].assembly) << i;
  }
}

// Costs are compared within 1e-9 because 0.10 has no exact binary form and the sums can differ in
// the last digits.
TEST(PartsExplosionTest, CostsRollUpFromThePartsThroughEveryLevel) {
  const PartsStructures structures(Bicycle());
  // A wheel: 36 x 0.25 + 8 + 2 x 0.10 = 17.20; the bicycle: 2 x 17.20 +
  // 50 + 4 x 0.10 = 84.80.
  EXPECT_NEAR(RolledUpCost(structures, Item("B", 2), PartCostOf).value(), 17.2,
              1e-9);
  EXPECT_NEAR(RolledUpCost(structures, Item("A", 2), PartCostOf).value(), 84.8,
              1e-9);
  EXPECT_NEAR(RolledUpCost(structures, Item("C", 5), PartCostOf).value(), 8,
              1e-9);
}

TEST(PartsExplosionTest,
     AStructureThatWouldContainItselfIsRefusedAtEveryDepth) {
  const PartsStructures structures(Bicycle());
  struct Cycle {
    std::string assembly;
    std::string reason;
  };
  const std::vector<Cycle> cases = {
      // The bicycle in itself, in its wheel, and in the wheel's rim.
      {"A2", "A2 would contain itself: A2 > A2"},
      {"B2", "B2 would contain itself: B2 > A2 > B2"},
      {"C5", "C5 would contain itself: C5 > A2 > B2 > C5"},
  };
  for (const Cycle& c : cases) {
    SCOPED_TRACE(c.assembly);
    // Line is used here just to turn the code into a PartsItem; the component Z9 is thrown away.
    const PartsItem assembly = Line(c.assembly, "Z9", 1).assembly;
    // The assembly keeps its lines and gains A2. The rim C5 has none, so A2 becomes its only line.
    std::vector<PartsLine> lines = structures.LinesOf(assembly);
    lines.push_back({assembly, Item("A", 2), 1, ""});
    // The proposed lines are judged in place of the assembly's lines in structures, which still
    // holds the sound bicycle for the next case.
    const Outcome<void> sound = structures.CheckNoCycle(assembly, lines);
    ASSERT_FALSE(sound.ok());
    EXPECT_EQ(sound.reason(), c.reason);
    // A file that holds the cycle all the same is refused when exploded.
    std::vector<PartsLine> file = WithStructure(Bicycle(), assembly, lines);
    // A file can hold a cycle that never went through CheckNoCycle, so each walk over the
    // structure must detect it for itself; plain recursion would never end.
    EXPECT_FALSE(Explode(PartsStructures(file), Item("A", 2), 1).ok());
    EXPECT_FALSE(PartsStructures(file).CheckAllAcyclic().ok());
    EXPECT_FALSE(
        RolledUpCost(PartsStructures(file), Item("A", 2), PartCostOf).ok());
  }
  // Sharing a part between levels is no cycle.
  EXPECT_TRUE(structures.CheckAllAcyclic().ok());
  // The spokes are now reached both directly and through the wheel, yet no single path meets an
  // item twice. A check that merely noted items already seen would refuse this wrongly.
  std::vector<PartsLine> more = structures.LinesOf(Item("A", 2));
  more.push_back(Line("A2", "C4", 1));
  EXPECT_TRUE(structures.CheckNoCycle(Item("A", 2), more).ok());
}

TEST(PartsExplosionTest, WhereUsedItemsTakenAndHowManyCanBeBuilt) {
  const std::vector<PartsLine> file = Bicycle();
  // Only lines naming the part directly come back: the bicycle is there once, for its own four
  // bolts, though its wheels hold bolts too.
  const std::vector<PartsLine> bolts = WhereUsed(file, Item("C", 3));
  ASSERT_EQ(bolts.size(), 2u);
  EXPECT_EQ(bolts[0].assembly, Item("A", 2));
  EXPECT_EQ(bolts[1].assembly, Item("B", 2));
  const PartsStructures structures(file);
  // Two lines of the same part are taken together.
  std::vector<PartsLine> twice = file;
  twice.push_back(Line("A2", "C3", 1));
  // Only the direct lines count: two bicycles take 2 x (4 + 1) = 10 bolts. The bolts inside the
  // wheels are not added, because the wheels are taken as finished items.
  const std::vector<TakenItem> taken =
      ItemsTaken(PartsStructures(twice), Item("A", 2), 2);
  ASSERT_EQ(taken.size(), 3u);
  EXPECT_EQ(taken[2].item, Item("C", 3));
  EXPECT_DOUBLE_EQ(taken[2].quantity, 10);
  // 7 wheels, 5 frames and 13 bolts: 3 bicycles (wheels run out first).
  const std::map<std::string, double> stock = {
      {"B2", 7}, {"C2", 5}, {"C3", 13}};
  auto on_hand = [&](const PartsItem& item) {
    const auto found = stock.find(item.Code());
    return found == stock.end() ? 0.0 : found->second;
  };
  // Each direct component's stock is divided by its need and rounded down: 7 / 2 gives 3, 5 / 1
  // gives 5 and 13 / 4 gives 3. The smallest is the answer.
  EXPECT_EQ(BuildableFrom(structures, Item("A", 2), on_hand), 3);
  // The frame has no lines to be built from, so the answer is 0, not the 5 on hand.
  EXPECT_EQ(BuildableFrom(structures, Item("C", 2), on_hand), 0);
}

TEST(PartsFileTest, ASaveWritesOnlyTheRecordsThatChange) {
  const std::vector<PartsLine> before = Bicycle();
  // The wheel's lines (records 5 to 7) replaced by two: record 5 is as it
  // was, record 6 changes and record 7 is blanked.
  const std::vector<PartsLine> after =
      WithStructure(before, Item("B", 2),
                    {Line("B2", "C4", 36, "LACE"), Line("B2", "C5", 2)});
  ASSERT_EQ(after.size(), 5u);
  // The 7 is the number of records already on file, the control record and six lines; it tells how
  // far old records reach past the new end.
  const std::vector<PartsRecordWrite> writes =
      PartsFileChanges(before, 7, after);
  ASSERT_EQ(writes.size(), 3u);
  EXPECT_EQ(writes[0].record, 1);
  EXPECT_EQ(writes[0].bytes, EncodePartsControl(5));
  EXPECT_EQ(writes[1].record, 6);
  EXPECT_EQ(writes[1].bytes, EncodePartsLine(Line("B2", "C5", 2)));
  // The file is not shortened: the record past the last line is overwritten with blanks, and the
  // control record's count of 5 says where the lines end.
  EXPECT_EQ(writes[2].record, 7);
  EXPECT_EQ(writes[2].bytes, std::vector<std::uint8_t>(64, ' '));
  // A new assembly goes at the end; a new file gets its control record.
  const std::vector<PartsLine> added =
      WithStructure(before, Item("D", 2), {Line("D2", "C3", 1)});
  EXPECT_EQ(added.back(), Line("D2", "C3", 1));
  // No lines and 0 records stand for a file not made yet, so the control record is written along
  // with the line.
  const std::vector<PartsRecordWrite> first =
      PartsFileChanges({}, 0, {Line("D2", "C3", 1)});
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].record, 1);
  EXPECT_EQ(first[1].record, 2);
  // The bytes written read back as the file after.
  std::string bytes;
  const std::vector<std::uint8_t> control = EncodePartsControl(5);
  bytes.assign(control.begin(), control.end());
  for (const PartsLine& line : after) {
    const auto record = EncodePartsLine(line);
    bytes += std::string(record.begin(), record.end());
  }
  // The blanked record 7 is still in the file and would be refused as a line, so reading must stop
  // at the control record's count. Records beyond the count are accepted, while too few are
  // refused.
  bytes += std::string(64, ' ');
  EXPECT_EQ(DecodePartsFile(bytes, "PARTS").value(), after);
}

}  // namespace
}  // namespace books
