// The posting of a balanced run: the "NOMINAL POSTINGS" report printed
// while each side is posted, and the narrative typed under it.
#pragma once

#include "posting/posting_run.h"

namespace books {

// The postings the run makes: one per side of every line that is not
// cancelled.
long PostingsInRun(const PostingRun& run);

// Prints the report and posts every side, each side posted before it is
// printed. The caller has made sure the posting file has room for the run.
void PrintAndPostRun(PostingProgram& program);

// Takes narrative lines up to "E" and prints each under the report.
void TakeNarrative(PostingProgram& program);

}  // namespace books
