// The reversal of a run as it is posted and printed: each posting of the
// run with its side swapped, dated today, its reference marked "R"; and
// the postings paired again into the lines of a posting report.
#pragma once

#include <string>
#include <vector>

#include "books/registered_run.h"
#include "nominal/ledger.h"
#include "postingrun/posting_run.h"

namespace books {

// The reference of a reversing posting: "R" and the reference reversed,
// its blanks dropped, cut to the field's 6 characters.
std::string ReversalReference(const std::string& reference);

// The legs that reverse `postings` (in the order they were posted), each
// on `account_of` its posting's account, dated `date`.
std::vector<RunLeg> ReversalLegs(const std::vector<Posting>& postings,
                                 const std::vector<int>& accounts, float date);

// The legs as lines of a posting report (postingrun/run_report.h): two legs in
// turn of one amount, one side each, dated alike, make one line (as a posting
// run posts a line of two sides); any other leg is a line of its own.
std::vector<RunLine> ReportedLines(const std::vector<RunLeg>& legs);

}  // namespace books
