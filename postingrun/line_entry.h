// The entry of a new run line and the amendment of an entered one.
#pragma once

#include <string>

#include "postingrun/posting_run.h"

namespace books {

// Enters line `line` (the line count already counts it). Returns "E" or "C"
// when the operator ended the entry there, otherwise "". A line backed out
// of at its date is discarded and taken off the line count.
std::string EnterLine(PostingProgram& program, int line);

// Amends line `line`, which has been entered; a cancelled line stays as it is.
void AmendLine(PostingProgram& program, int line);

// Cancels line `line`: its sides come off the totals and the screen, its
// number stays; it posts nothing and prints as its number only.
void CancelLine(PostingProgram& program, int line);

}  // namespace books
