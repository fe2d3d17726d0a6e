// BXCARDS: the job cards of a job, booked or planned: one card for each
// line of the assembly that has a work step, with the job reference, the
// quantity, the date and room for the times taken at the bench.
#pragma once

#include "library/context.h"

namespace books {

void RunJobCardsProgram(Context& context);

}  // namespace books
