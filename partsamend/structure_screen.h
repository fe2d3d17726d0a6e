// The amend screen of one assembly's structure: its component lines in a
// window that scrolls, the cost of one assembly rolled up from them, and
// the fields of a line asked on the line's own row.
#pragma once

#include <string>
#include <vector>

#include "library/context.h"
#include "library/scroll_window.h"
#include "stock/parts_books.h"

namespace books {

inline constexpr int kFirstLineRow = 9;
inline constexpr int kLineRows = 12;

struct StructureEdit {
  PartsItem assembly;
  std::string description;
  // The parts file as read when the assembly was chosen, and the
  // assembly's lines then: a save finds out whether another terminal has
  // changed them meanwhile.
  std::vector<PartsLine> file;
  std::vector<PartsLine> read;
  std::vector<PartsLine> lines;  // as the operator has them now
  ScrollWindow window{kFirstLineRow, kLineRows};

  bool Changed() const { return lines != read; }
};

// "PARTS EXPLOSION AMEND / PRINT".
std::string PartsAmendTitle();

// The whole screen: the assembly, its cost, the lines in the window and
// what the keys do.
void ShowStructure(Context& context, const PartsBooks& books,
                   const PartCost& costs, StructureEdit& edit);

// Asks the fields of line `index` (from 0; the size of the lines adds a
// line at the end). True when the line was completed and stands in the
// lines; false when the operator gave it up (E or C), leaving the lines as
// they were.
bool EditLine(Context& context, const PartsBooks& books, StructureEdit& edit,
              std::size_t index);

}  // namespace books
