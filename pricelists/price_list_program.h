// INPRICE and INAGENT: the price lists, by category. Each item in use with
// its selling price without and with VAT (the rate of its VAT code from the
// company's VAT rate table), and under agent pricing its agent price the
// same two ways. The stock menu offers INAGENT in place of INPRICE when
// option 49 is "1"; the two print the same list. Nothing is changed.
#pragma once

#include "library/context.h"

namespace books {

void RunPriceListProgram(Context& context);

}  // namespace books
