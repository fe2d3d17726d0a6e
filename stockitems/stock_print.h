// The print dialogue of INITEM: all categories or one, report 1 (prices,
// or gross profit under agent pricing) or report 2 (stock levels), paged
// with a seven-line page heading.
#pragma once

#include <string>

#include "library/context.h"
#include "stockitems/stock_program.h"

namespace books {

void RunPrintDialogue(Context& context, const StockProgramState& program);

// An 80-character heading line holding printer_wide_on, `title` and
// printer_wide_off from the title's centring column by the print width
// factor (FittedTitle, padded with blanks to 80 characters).
std::string TitleLine(Context& context, const std::string& title);

// The gross profit percentage as printed: three characters and "%", or
// four blanks when the price is 0.
std::string GrossProfitText(Context& context, double price, double cost);

}  // namespace books
