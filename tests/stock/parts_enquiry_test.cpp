// BXENQ end to end on the bicycle company: the explosion of a build with
// each line's stock and shortfall, the cost of the build and how many can
// be built, worked by hand; where a part is used, at every level; and the
// refusals of an item without lines and of a structure that contains
// itself.
#include <gtest/gtest.h>

#include "screen/key_source.h"
#include "tests/kit/harness.h"
#include "tests/stock/parts_fixture.h"

namespace books::testing {
namespace {

std::string Line(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string line(80, ' ');
  for (const auto& [column, text] : parts)
    line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  return line;
}

std::string Row(const std::string& code, const std::string& description,
                const std::string& required, const std::string& on_hand,
                const std::string& short_by = "") {
  return Line({{2, code},
               {15, description},
               {39, required},
               {51, on_hand},
               {63, short_by}});
}

TEST(PartsEnquiryTest, ABuildOfThreeShowsEveryLevelItsShortfallAndItsCost) {
  Harness h;
  WriteBicycleCompany(h);
  WriteBicycleParts(h);
  const std::string stock_before = ReadBytes(h.Dir().File("STOCK"));
  const SessionResult result = h.Run("BXENQ", "A\rA2\r3\r");
  EXPECT_EQ(result.status, kExitKeysExhausted) << result.message;
  EXPECT_EQ(h.Row(5).find("PARTS EXPLOSION ENQUIRY"), 27u);
  EXPECT_EQ(h.Row(6),
            Line({{2, "Assembly A2  BICYCLE"}, {49, "To build         3.00"}}));
  // 3 x 84.80; the wheels (3 for 2 each) allow one bicycle.
  EXPECT_EQ(h.Row(7), Line({{2, "Cost of the build     254.40"},
                            {49, "Can be built from stock 1"}}));
  // 6 wheels, 216 spokes, 6 rims and 12 bolts for them; 3 frames and 12
  // bolts more.
  const std::vector<std::string> expected = {
      Row("B2", "WHEEL", "      6.00 ", "      3.00 ", "      3.00 "),
      Row("  C4", "SPOKE", "    216.00 ", "    100.00 ", "    116.00 "),
      Row("  C5", "RIM", "      6.00 ", "      2.00 ", "      4.00 "),
      Row("  C3", "BOLT", "     12.00 ", "     30.00 "),
      Row("C2", "FRAME", "      3.00 ", "      4.00 "),
      Row("C3", "BOLT", "     12.00 ", "     30.00 "),
  };
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(h.Row(9 + static_cast<int>(i)), expected[i]) << i;
  EXPECT_EQ(h.Row(15), std::string(80, ' '));
  EXPECT_EQ(h.Row(21).substr(0, 20), " Lines 1 to 6 of 6  ");
  EXPECT_EQ(h.Row(22).substr(0, 25), " 3 lines short of stock (");
  EXPECT_EQ(ReadBytes(h.Dir().File("STOCK")), stock_before);
}

TEST(PartsEnquiryTest, WhereUsedNamesEveryAssemblyThatTakesThePart) {
  Harness h;
  WriteBicycleCompany(h);
  WriteBicycleParts(h);
  // A cursor key past the last line is refused in words.
  h.Run("BXENQ", "W\rC3\r" + std::string(1, static_cast<char>(kKeyDown)));
  EXPECT_EQ(h.Row(6).substr(0, 25), " Where C3  BOLT is used  ");
  // Four bolts in a bicycle; two in a wheel, so four more in a bicycle
  // through its two wheels.
  EXPECT_EQ(
      h.Row(9).substr(0, 50),
      Line({{2, "A2"}, {15, "BICYCLE"}, {39, "      4.00"}}).substr(0, 50));
  EXPECT_EQ(h.Row(10).substr(0, 50),
            Line({{2, "B2"}, {15, "WHEEL"}, {39, "      2.00"}}).substr(0, 50));
  EXPECT_EQ(
      h.Row(11).substr(0, 50),
      Line({{2, "  A2"}, {15, "BICYCLE"}, {39, "      4.00"}}).substr(0, 50));
  EXPECT_EQ(h.Row(12), std::string(80, ' '));
  EXPECT_EQ(h.LogEvents("hint").back(),
            "hint There are no more lines that way");
}

TEST(PartsEnquiryTest, AnItemWithoutLinesAndAPartUsedNowhereAreToldInWords) {
  Harness h;
  WriteBicycleCompany(h);
  WriteBicycleParts(h);
  h.Run("BXENQ", "A\rC2\rE\rW\rA2\r");
  const std::vector<std::string> hints = h.LogEvents("hint");
  ASSERT_GE(hints.size(), 2u);
  EXPECT_EQ(hints[hints.size() - 2],
            "hint C2 has no lines: BXAMEND gives an assembly its lines");
  EXPECT_EQ(hints.back(), "hint A2 BICYCLE is in no assembly's lines");
}

TEST(PartsEnquiryTest, AFileHoldingACycleIsRefusedOnAScreenOfItsOwn) {
  Harness h;
  WriteBicycleCompany(h);
  std::vector<PartsLine> lines = BicycleLines();
  lines.push_back({{"C", 5}, {"A", 2}, 1, ""});
  WriteBytes(h.Dir().File("PARTS"), PartsFileBytes(lines));
  h.Run("BXENQ", "A\rA2\r\r");
  EXPECT_NE(h.ScreenText().find("A2 would contain itself: A2 > B2 > C5 > A2"),
            std::string::npos);
}

}  // namespace
}  // namespace books::testing
