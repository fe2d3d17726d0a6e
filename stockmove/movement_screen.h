// The screen of one movement: the item, its stock on hand, the answers of
// the movement's fields and the stock it leaves; and the run so far.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "library/context.h"
#include "stock/movement_run.h"
#include "stock/unit_table.h"

namespace books {

// What the program keeps for its run.
struct MovementProgram {
  MovementBooks books;
  UnitTable units;
  std::vector<MovementLine> lines;
  // The stock each item changed by the run holds with the lines so far,
  // by record number.
  std::map<long, double> on_hand;
};

// "STOCK MOVEMENT" or "PRODUCT MOVEMENT".
std::string MovementTitle(const StockOptions& options);

// The header, the labels of the item rows and the run's count.
void ShowMovementScreen(Context& context, const MovementProgram& program);

// Asks for one movement and, when it is completed, adds it to the run.
// "E" or "C" at the item number end or cancel the run; at any later field
// they give the movement up.
enum class LineEnd { kAdded, kGivenUp, kEndRun, kCancelRun };
LineEnd EnterMovement(Context& context, MovementProgram& program);

}  // namespace books
