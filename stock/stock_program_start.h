// The start the programs of the stock menu share (INITEM, INMOVE, INVALUE,
// INPRICE and INAGENT): the program start with the options they read and
// the program values of the stock side, then the unit table and STOCK,
// each refused on the program's own screen before anything is written.
// A program reads what is its own (the settings, the ledger, the VAT rates,
// the suppliers) between or after the two steps.
#pragma once

#include <string>

#include "library/context.h"
#include "stock/stock_file.h"
#include "stock/stock_options.h"
#include "stock/unit_table.h"

namespace books {

// `ProgramStart` (which ends the program unless the start status is
// "O.K."), then the options 5, 47 and 49, the stock file's sign suffixes
// ("-" for a negative amount, blanks otherwise) and its larger money size.
StockOptions StartStockProgram(Context& context);

struct StockProgramFiles {
  UnitTable units;
  StockCategoryTable categories;
};

// UNITS read, then STOCK opened as file 1 (an update left cut short is
// finished first) and its category table read. A file that cannot be used
// ends the program on the refusal screen under `title`, back to INMAIN.
StockProgramFiles OpenStockProgramFiles(Context& context,
                                        const std::string& title);

}  // namespace books
