// The "NOMINAL POSTINGS" report of a reversal, laid out as the posting
// program prints a run: heading, a line for each line of the reversal, the
// totals, and the narrative under them.
#pragma once

#include <string>
#include <vector>

#include "library/context.h"
#include "runreversal/reversal_legs.h"

namespace books {

void PrintReversalReport(Context& context,
                         const std::vector<ReportedLine>& lines,
                         const std::string& narrative);

// The same report as text, printing nothing: the note of the report that
// goes into the reversal's update (books/unprinted_report.h).
std::string ReversalReportText(Context& context,
                               const std::vector<ReportedLine>& lines,
                               const std::string& narrative);

}  // namespace books
