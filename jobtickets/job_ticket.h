// BXTICKET: the job ticket for building a quantity of an assembly, the
// picking list of its components with their locations, units, the
// quantities the job takes and the stock on hand; then, if the operator
// books the job, the components issued and the assembly received at the
// value of what was issued, as one movement run.
#pragma once

#include "library/context.h"

namespace books {

void RunJobTicketProgram(Context& context);

}  // namespace books
