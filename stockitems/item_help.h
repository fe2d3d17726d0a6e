// What the amend screen's item number and field number prompts take, for
// their F1 help and for the help line when an answer is refused (the
// fields' own words are in their table, stockitems/item_fields.h).
#pragma once

#include <string>

#include "library/field_help.h"
#include "stockitems/stock_program.h"

namespace books {

FieldHelp ItemNumberHelp(const StockProgramState& program);
std::string ItemNumberRefusal(const StockProgramState& program);

FieldHelp FieldNumberHelp(int highest_field);
std::string FieldNumberRefusal(int highest_field);

}  // namespace books
