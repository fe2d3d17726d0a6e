// The posting of a balanced run, whole, and then the "NOMINAL POSTINGS"
// report printed from what has been posted and the narrative typed under
// it.
#pragma once

#include <string>

#include "posting/posting_run.h"

namespace books {

// The postings the run makes: one per side of every line that is not
// cancelled.
long PostingsInRun(const PostingRun& run);

// Posts every side of the run to the ledger. The caller has an update of
// the ledger under way (books/company_update.h), so that all of it reaches
// the files or none of it does, holds the ledger for writing and has made
// sure the posting file has room for the run.
void PostRun(PostingProgram& program);

// Prints the report of the run just posted.
void PrintRunReport(PostingProgram& program);

// The report of the run as PrintRunReport prints it, printing nothing.
std::string RunReportText(PostingProgram& program);

// Takes narrative lines up to "E" and prints each under the report.
void TakeNarrative(PostingProgram& program);

}  // namespace books
