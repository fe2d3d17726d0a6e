// The start every program that works on STOCK makes: the file opened as
// file 1 (never created), an update a program left cut short finished
// (with a word to the operator), and the category table read from the
// control records.
#pragma once

#include <string>

#include "library/context.h"
#include "base/outcome.h"
#include "stock/stock_file.h"

namespace books {

// The table, or the words of a refusal (the file, its path, what is wrong,
// and that nothing has been changed).
Outcome<StockCategoryTable> OpenStockFile(Context& context);

// The same without opening anything for writing and without finishing a
// left update: for a program that only reads (its figures are then those
// before the update, which the next program that writes finishes).
Outcome<StockCategoryTable> OpenStockFileToRead(Context& context);

}  // namespace books
