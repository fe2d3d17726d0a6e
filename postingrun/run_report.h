// The posting of a balanced run, whole, and then the "NOMINAL POSTINGS"
// report printed from what has been posted and the narrative typed under
// it.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "books/registered_run.h"
#include "postingrun/posting_run.h"

namespace books {

// The postings the run makes: one per side of every line that is not
// cancelled.
long PostingsInRun(const PostingRun& run);

// The postings of the run in the order they are posted: each line's debit
// side, then its credit side negated. The caller posts them in an update
// of the ledger with the run's register entry (books/registered_run.h).
std::vector<RunLeg> LegsOfRun(const PostingRun& run);

// The "NOMINAL POSTINGS" report of `lines` (numbered from 1; a line dated
// 0 prints its number only), its totals and the narrative lines given:
// the report of every run posted, typed, imported or reversed.
void PrintPostingsReport(Context& context, std::span<const RunLine> lines,
                         double debit_total, double credit_total,
                         const std::vector<std::string>& narrative);

// The same report as text, printing nothing: the note of the report that
// goes into the run's update (books/unprinted_report.h).
std::string PostingsReportText(Context& context, std::span<const RunLine> lines,
                               double debit_total, double credit_total,
                               const std::vector<std::string>& narrative);

// Prints the report of the run just posted, with its given narrative.
void PrintRunReport(PostingProgram& program);

// The report of the run as PrintRunReport prints it, printing nothing.
std::string RunReportText(PostingProgram& program);

// Takes narrative lines up to "E" and prints each under the report; the
// first line that is not empty, for the run register.
std::string TakeNarrative(PostingProgram& program);

}  // namespace books
