// INITEM: keeps the stock file (the product file under product wording).
// The entry dialogue offers amending items and printing the file.
#pragma once

#include "library/context.h"
#include "stock/stock_file.h"
#include "stock/stock_options.h"
#include "stock/unit_table.h"

namespace books {

// What INITEM reads at start-up and keeps for its run.
struct StockProgramState {
  StockOptions options;
  StockCategoryTable categories;
  UnitTable units;
  int supplier_count = 0;
};

// "AMEND / PRINT STOCK ITEM FILE" or "AMEND / PRINT PRODUCT FILE".
std::string EntryTitle(const StockOptions& options);

// Reads the unit table, opens STOCK (file 1) and reads its category table
// as every stock program does, then the supplier count, and opens SUPPNA
// (file 2). A missing or short file, or
// control records that do not describe the file, end the program on the
// refusal screen before anything is written or created.
void OpenStockFiles(Context& context, StockProgramState& state);

void RunStockItemProgram(Context& context);

}  // namespace books
