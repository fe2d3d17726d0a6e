// The bicycle company of the parts programs' tests: a bicycle A2 of two
// wheels B2, a frame C2 and four bolts C3; a wheel of 36 spokes C4, a rim
// C5 and two bolts. The keys that give BXAMEND the two structures, and
// the parts file they make.
#pragma once

#include <string>
#include <vector>

#include "stock/parts_file.h"
#include "tests/stock/stock_fixture.h"

namespace books::testing {

// Costs: frame 50.00, bolt 0.10, spoke 0.25, rim 8.00; so a wheel costs
// 17.20 and a bicycle 84.80. On hand: 1 bicycle, 3 wheels, 4 frames, 30
// bolts, 100 spokes and 2 rims.
inline void WriteBicycleCompany(Harness& h,
                                const std::string& valuation = "standard") {
  h.session.installation_options = std::string(49, 'Y');
  h.session.valuation = valuation;
  auto item = [](const std::string& description, double cost, double stock,
                 const std::string& location) {
    ItemValues values;
    values.description = description;
    values.cost_price = cost;
    values.selling_price = 2 * cost;
    values.current_stock = stock;
    values.unit_code = 1;
    values.location = location;
    return values;
  };
  WriteStockFixture(
      h, {{"A", 4, "FINISHED GOODS", {{2, item("BICYCLE", 90, 1, "SHOP")}}},
          {"B", 3, "SUB-ASSEMBLIES", {{2, item("WHEEL", 20, 3, "W1")}}},
          {"C",
           7,
           "PARTS",
           {{2, item("FRAME", 50, 4, "R1")},
            {3, item("BOLT", 0.10, 30, "BIN3")},
            {4, item("SPOKE", 0.25, 100, "BIN4")},
            {5, item("RIM", 8, 2, "R2")}}}});
}

// From BXAMEND's first question: both structures entered and saved, back
// at the first question.
inline const std::string kEnterBicycle =
    "A\rA2\r"
    "A\rB2\r2\rFIT WHEELS\rA\rC2\r1\rFIT FRAME\rA\rC3\r4\r\rE\r"
    "B2\r"
    "A\rC4\r36\rLACE SPOKES\rA\rC5\r1\rTRUE RIM\rA\rC3\r2\r\rE\r"
    "E\r";

inline std::vector<PartsLine> BicycleLines() {
  return {{{"A", 2}, {"B", 2}, 2, "FIT WHEELS"},
          {{"A", 2}, {"C", 2}, 1, "FIT FRAME"},
          {{"A", 2}, {"C", 3}, 4, ""},
          {{"B", 2}, {"C", 4}, 36, "LACE SPOKES"},
          {{"B", 2}, {"C", 5}, 1, "TRUE RIM"},
          {{"B", 2}, {"C", 3}, 2, ""}};
}

inline std::string PartsFileBytes(const std::vector<PartsLine>& lines,
                                  std::size_t blank_records = 0) {
  std::string bytes;
  auto add = [&](const std::vector<std::uint8_t>& record) {
    bytes += std::string(record.begin(), record.end());
  };
  add(EncodePartsControl(static_cast<long>(lines.size())));
  for (const PartsLine& line : lines) add(EncodePartsLine(line));
  bytes += std::string(blank_records * kPartsRecordLength, ' ');
  return bytes;
}

inline void WriteBicycleParts(Harness& h) {
  WriteBytes(h.Dir().File("PARTS"), PartsFileBytes(BicycleLines()));
}

}  // namespace books::testing
