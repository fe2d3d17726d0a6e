/*
 * Keeps one list of unit names and uses it both to write the unit table and to look up a unit's
 * number, so the two agree.
 */
#include "setup/unit_names.h"

#include <array>

namespace books {

namespace {

// At most 10 characters each, the width the unit table is typed in.
constexpr std::array<const char*, 16> kUnits = {
    "EACH",  "BOX",  "PACK",     "PAIR",  "DOZEN", "SET",   "METRE", "LENGTH",
    "SHEET", "ROLL", "KILOGRAM", "TONNE", "BAG",   "LITRE", "TIN",   "HOUR"};

}  // namespace

std::string StandardUnitTableText() {
  UnitTable table;
  // Units count from 1 but the array from 0: unit 1 is "EACH", unit 16 is "HOUR", and later ones
  // are "UNUSED".
  for (int unit = 1; unit <= kUnitCount; ++unit) {
    const bool used = unit <= static_cast<int>(kUnits.size());
    table.SetName(unit,
                  used ? kUnits[static_cast<std::size_t>(unit - 1)] : "UNUSED");
  }
  return UnitTableText(table);
}

int StandardUnit(const std::string& name) {
  // The match is exact, so "BOX" gives 2 and "box" gives 0.
  for (std::size_t i = 0; i < kUnits.size(); ++i)
    if (name == kUnits[i]) return static_cast<int>(i) + 1;
  return 0;
}

}  // namespace books
