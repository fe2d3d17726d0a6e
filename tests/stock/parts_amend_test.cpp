// BXAMEND end to end: structures typed in and saved byte for byte, lines
// amended and deleted, cycles and wrong answers refused on the help line,
// a cancel that saves nothing, the printed structure line by line, and
// `acct check` judging the parts file.
#include <gtest/gtest.h>

#include "stock/parts_soundness.h"
#include "storage/text_file.h"
#include "tests/kit/harness.h"
#include "tests/stock/parts_fixture.h"

namespace books::testing {
namespace {

// Builds an expected row of 80 blanks with each text put at its column, counted from 1 as on the
// screen: {7, "B2"} fills string positions 6 and 7. A text running past column 80 would lengthen
// the row, and column 0 would make replace throw.
std::string Line(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string line(80, ' ');
  for (const auto& [column, text] : parts)
    line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  return line;
}

// A missing file comes back as "(none)", so a test can tell a file that was never made from an
// empty one.
std::string PartsBytes(const Harness& h) {
  const std::string path = h.Dir().File("PARTS");
  return FileExists(path) ? ReadBytes(path) : "(none)";
}

TEST(PartsAmendTest, StructuresTypedInAreSavedWholeAndShownWithTheirCost) {
  Harness h;
  WriteBicycleCompany(h);
  // The keys run out at the bicycle's lines, chosen again.
  const SessionResult result = h.Run("BXAMEND", kEnterBicycle + "A\rA2\r");
  EXPECT_EQ(result.status, kExitKeysExhausted) << result.message;
  EXPECT_EQ(PartsBytes(h), PartsFileBytes(BicycleLines()));
  EXPECT_EQ(h.LogEvents("saved parts").size(), 2u);
  EXPECT_EQ(h.Row(5).find("PARTS EXPLOSION AMEND / PRINT"), 24u);
  // 2 x 17.20 + 50.00 + 4 x 0.10.
  EXPECT_EQ(h.Row(6), Line({{2, "Assembly A2  BICYCLE"},
                            {52, "Cost of one"},
                            {64, "     84.80"}}));
  EXPECT_EQ(h.Row(9), Line({{2, "  1"},
                            {7, "B2"},
                            {14, "WHEEL"},
                            {37, "      2.00"},
                            {50, "FIT WHEELS"}}));
  // The comparison stops at column 48, so the step, which starts at column 50, is left out for
  // this row.
  EXPECT_EQ(h.Row(11).substr(0, 48),
            Line({{2, "  3"}, {7, "C3"}, {14, "BOLT"}, {37, "      4.00"}})
                .substr(0, 48));
  // The two blanks after the total are part of the check: without them a total of 30 would pass as
  // 3.
  EXPECT_EQ(h.Row(21).substr(0, 20), " Lines 1 to 3 of 3  ");
}

TEST(PartsAmendTest, ALineAmendedAndOneDeletedLeaveTheRestAsTheyWere) {
  Harness h;
  WriteBicycleCompany(h);
  WriteBicycleParts(h);
  // The wheel: line 2 (the rim) takes 2 rims, its component and step kept;
  // line 1 (the spokes) deleted.
  h.Run("BXAMEND", "A\rB2\r2\r\r2\r\rD\r1\rE\r");
  std::vector<PartsLine> lines = BicycleLines();
  lines[4].quantity = 2;
  lines.erase(lines.begin() + 3);
  EXPECT_EQ(PartsBytes(h), PartsFileBytes(lines, 1));
}

// One answer that must be refused. The name ends the name of the generated test, so it must be
// unique and made of letters and digits.
struct Refused {
  const char* name;
  std::string keys;  // after choosing the wheel B2 and A for a new line
  std::string hint;
};

// GoogleTest finds this by argument-dependent lookup and shows the name when a case fails, where
// it would otherwise print the object's raw bytes.
void PrintTo(const Refused& c, std::ostream* out) { *out << c.name; }

class PartsAmendRefusalTest : public ::testing::TestWithParam<Refused> {};

TEST_P(PartsAmendRefusalTest, IsToldOnTheHelpLineAndChangesNothing) {
  const Refused& c = GetParam();
  Harness h;
  WriteBicycleCompany(h);
  WriteBicycleParts(h);
  const std::string before = PartsBytes(h);
  h.Run("BXAMEND", "A\rB2\rA\r" + c.keys);
  ASSERT_FALSE(h.LogEvents("hint").empty());
  // Just the start of the last hint is compared: 5 is the length of "hint ", and the text may go
  // on after the words given.
  EXPECT_EQ(h.LogEvents("hint").back().substr(0, 5 + c.hint.size()),
            "hint " + c.hint);
  EXPECT_GE(h.Bells(), 1);
  EXPECT_EQ(PartsBytes(h), before);
}

// Five cases fail on the component; the last gives a good component, C2, and then a quantity of 0.
// The first is a cycle because the bicycle A2 already takes the wheel B2.
INSTANTIATE_TEST_SUITE_P(
    Answers, PartsAmendRefusalTest,
    ::testing::Values(
        Refused{"Cycle", "A2\r", "B2 would contain itself: B2 > A2 > B2"},
        Refused{"Itself", "B2\r", "B2 cannot be a component of itself"},
        Refused{"FreeItem", "C6\r", "C6: That item number is free (UNUSED)"},
        Refused{"TitleRecord", "C1\r",
                "C1: That is the category's title record, not an item"},
        Refused{"NoSuchItem", "Q2\r", "No such item: a category code"},
        Refused{"NoQuantity", "C2\r0\r", "Quantity: the units of the"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PartsAmendTest, ACycleThroughAnotherAssemblyIsRefusedAtTheDeepestPart) {
  Harness h;
  WriteBicycleCompany(h);
  WriteBicycleParts(h);
  // The rim made an assembly holding the bicycle: three levels round.
  h.Run("BXAMEND", "A\rC5\rA\rA2\r");
  ASSERT_FALSE(h.LogEvents("hint").empty());
  // The path starts and ends at the assembly being amended and runs through lines already on file:
  // A2 takes B2, and B2 takes C5.
  EXPECT_EQ(h.LogEvents("hint").back(),
            "hint C5 would contain itself: C5 > A2 > B2 > C5");
  EXPECT_EQ(PartsBytes(h), PartsFileBytes(BicycleLines()));
}

// Another terminal saves the wheel while this one amends it: the save is
// refused in words and the other terminal's lines stay as it saved them.
TEST(PartsAmendTest, ASaveOverLinesChangedOnAnotherTerminalIsRefused) {
  Harness h;
  WriteBicycleCompany(h);
  WriteBicycleParts(h);
  // The other terminal changes the spokes while this one amends the rim, so the refusal must cover
  // the wheel's lines as a whole, not just a line that both touched.
  std::vector<PartsLine> theirs = BicycleLines();
  theirs[3].quantity = 40;
  const std::string path = h.Dir().File("PARTS");
  int reads = 0;
  // The hook plays the other terminal. The conditions short-circuit, so reads goes up only for
  // text reads of PARTS: the first finds the original lines, and at the second the other
  // terminal's lines are already in the file. One more read before the save would bring the change
  // too early, which is why the count is checked after the run.
  h.platform().disk.SetAccessHook([&](const FileAccess& access) {
    if (access.operation == FileOperation::kReadText && access.path == path &&
        ++reads == 2)
      WriteBytes(path, PartsFileBytes(theirs));
    return false;
  });
  h.Run("BXAMEND", "A\rB2\r2\r\r2\r\rE\r");
  EXPECT_EQ(reads, 2);
  EXPECT_NE(h.ScreenText().find("The lines of B2 have been changed on another"),
            std::string::npos);
  EXPECT_EQ(PartsBytes(h), PartsFileBytes(theirs));
  EXPECT_TRUE(h.LogEvents("saved parts").empty());
}

TEST(PartsAmendTest, CancelSavesNothingAndMakesNoFile) {
  Harness h;
  WriteBicycleCompany(h);
  // A line for the frame C2 is entered in full before C cancels, so there is something to lose;
  // the closing E answers then leave for INMAIN.
  const SessionResult result = h.Run("BXAMEND", "A\rA2\rA\rC2\r1\r\rC\rE\rE\r");
  EXPECT_EQ(PartsBytes(h), "(none)");
  EXPECT_EQ(h.LogEvents("transfer").back(), "transfer INMAIN");
  EXPECT_TRUE(h.LogEvents("saved parts").empty());
  (void)result;
}

TEST(PartsAmendTest, ThePrintedStructureIsIndentedByLevelWithRolledUpCosts) {
  Harness h;
  WriteBicycleCompany(h);
  WriteBicycleParts(h);
  h.Run("BXAMEND", "P\rA2\rE\rE\r");
  const std::vector<std::string> lines = h.PrintedLines();
  // Quantities are for the whole bicycle: 2 x 36 = 72 spokes at 0.25 make 18.00. The wheel's parts
  // add up to its own line, 18.00 + 16.00 + 0.40 = 34.40, so the total takes the level 1 lines
  // alone: 34.40 + 50.00 + 0.40 = 84.80.
  const std::vector<std::string> expected = {
      Line({{1, "Assembly A2  BICYCLE"}}),
      Line({{1, "B2"},
            {18, "WHEEL"},
            {45, "      2.00 "},
            {57, "     17.20 "},
            {69, "     34.40 "}}),
      Line({{1, "  C4"},
            {18, "SPOKE"},
            {45, "     72.00 "},
            {57, "      0.25 "},
            {69, "     18.00 "}}),
      Line({{1, "  C5"},
            {18, "RIM"},
            {45, "      2.00 "},
            {57, "      8.00 "},
            {69, "     16.00 "}}),
      Line({{1, "  C3"},
            {18, "BOLT"},
            {45, "      4.00 "},
            {57, "      0.10 "},
            {69, "      0.40 "}}),
      Line({{1, "C2"},
            {18, "FRAME"},
            {45, "      1.00 "},
            {57, "     50.00 "},
            {69, "     50.00 "}}),
      Line({{1, "C3"},
            {18, "BOLT"},
            {45, "      4.00 "},
            {57, "      0.10 "},
            {69, "      0.40 "}}),
      Line({{18, "Cost of one A2"}, {69, "     84.80 "}}),
  };
  // The structure starts after seven lines of the printout. The size is asserted first because the
  // loop below indexes without a bounds check.
  ASSERT_GE(lines.size(), 7 + expected.size());
  EXPECT_EQ(lines[2].find("PARTS EXPLOSION"), 32u);
  EXPECT_EQ(lines[4], Line({{1, "Item"},
                            {18, "Description"},
                            {47, "Quantity"},
                            {58, "Unit Cost"},
                            {75, "Cost"}}));
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(lines[7 + i], expected[i]) << i;
}

TEST(PartsAmendTest, AllAssembliesPrintOneAfterAnother) {
  Harness h;
  WriteBicycleCompany(h);
  WriteBicycleParts(h);
  h.Run("BXAMEND", "P\rA\rE\rE\r");
  std::vector<std::string> titles;
  for (const std::string& line : h.PrintedLines())
    if (line.rfind("Assembly ", 0) == 0) titles.push_back(line.substr(0, 20));
  // The wheel is printed as a structure of its own although the bicycle already contains it.
  EXPECT_EQ(titles, (std::vector<std::string>{"Assembly A2  BICYCLE",
                                              "Assembly B2  WHEEL  "}));
}

TEST(PartsCheckTest, TheCheckNamesDamageItemsNotInUseAndCycles) {
  Harness h;
  WriteBicycleCompany(h);
  EXPECT_TRUE(CheckPartsFile(h.platform().disk, h.session).empty());
  WriteBicycleParts(h);
  EXPECT_TRUE(CheckPartsFile(h.platform().disk, h.session).empty());
  const std::string path = h.Dir().File("PARTS");
  std::vector<PartsLine> lines = BicycleLines();
  lines.push_back({{"C", 5}, {"A", 2}, 1, ""});  // a cycle
  lines.push_back({{"B", 2}, {"C", 6}, 1, ""});  // a free item
  WriteBytes(path, PartsFileBytes(lines));
  std::vector<std::string> found;
  for (const Finding& finding : CheckPartsFile(h.platform().disk, h.session))
    found.push_back(finding.Line());
  // The control record is record 1, so the eighth line is record 9. The free item is reported
  // before the cycle although its line was added later, and the cycle is named once, from A2,
  // though B2 and C5 lie on it too.
  EXPECT_EQ(found,
            (std::vector<std::string>{
                path + ": record 9: it names C6, which is no item in use: "
                       "its record is free (UNUSED)",
                path + ": A2 would contain itself: A2 > B2 > C5 > A2"}));
  // Keeps three records of 64 bytes: the control record, still counting 8, and two lines.
  WriteBytes(path, PartsFileBytes(lines).substr(0, 64 * 3));
  found.clear();
  for (const Finding& finding : CheckPartsFile(h.platform().disk, h.session))
    found.push_back(finding.Line());
  EXPECT_EQ(found, (std::vector<std::string>{
                       path + ": The file PARTS cannot be used: its control "
                              "record counts 8 lines, but the file holds 2."}));
}

}  // namespace
}  // namespace books::testing
