// The legs of a posted line, found again among the postings. A posting run
// posts each line as consecutive records, the debit leg first and then the
// credit leg; the year-end programs post their transfers the same way, and
// a one-sided line is balanced by other one-sided lines of the same run.
// A record does not say which line it came from, so the postings are taken
// in record order and cut into the shortest runs that balance to the penny.
#pragma once

#include <cstdint>
#include <vector>

#include "export/ledger_extract.h"

namespace books {

struct PostedLine {
  std::vector<const ExtractedPosting*> legs;  // in record order
  std::int64_t imbalance = 0;  // in pence; 0 but for a run left unfinished
};

// Cuts `postings` (in record order) into balanced lines. A lone leg of 0.00
// keeps the next leg with it when that is also 0.00 on the same date and
// the record after it: a line of nothing, debit and credit. Legs after the
// last balanced line form a last line with its imbalance.
std::vector<PostedLine> PostedLines(
    const std::vector<ExtractedPosting>& postings);

}  // namespace books
