// What each prompt of the amend screen takes, for its F1 help and for the
// help line when an answer is refused.
#pragma once

#include <string>

#include "library/context.h"
#include "library/field_help.h"
#include "stock/stock_file.h"
#include "stockitems/stock_program.h"

namespace books {

// Help for the answer to field `field` of `item`.
FieldHelp ItemFieldHelp(Context& context, const StockProgramState& program,
                        const StockItem& item, int field);
// Why an answer to field `field` was refused: what the field takes, with
// the limits that hold for `item` now.
std::string ItemFieldRefusal(const StockProgramState& program,
                             const StockItem& item, int field);

FieldHelp ItemNumberHelp(const StockProgramState& program);
std::string ItemNumberRefusal(const StockProgramState& program);

FieldHelp FieldNumberHelp(int highest_field);
std::string FieldNumberRefusal(int highest_field);

}  // namespace books
