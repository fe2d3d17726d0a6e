// LGENQ: one nominal account on the screen, from LGMENU: its balance
// brought forward at the month end and every posting since, newest last,
// with the running balance; the next posting whose reference holds a text
// or whose amount is a value; and the account's ledger sheet printed on
// demand, nothing rolled over. The ledger is read whole each time an
// account is chosen, between the writes of any terminal that posts.
#pragma once

#include "library/context.h"

namespace books {

void RunAccountEnquiry(Context& context);

}  // namespace books
