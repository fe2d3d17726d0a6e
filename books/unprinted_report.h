// The report of a posting run that may not have reached the printer.
//
// A posting run's update writes its report beside the ledger as a note
// (ACCOUNTFILE.UNPRINTED.<process>), in the same journal as its postings,
// so that the note is on the disk exactly when the run is in the books;
// the program removes it once the printer has taken the report. A note
// whose program is no longer running is a run that is posted but whose
// report never printed: the session start keeps that report under a name
// of its own and tells the operator so, in the words a printer fault after
// a posted run gets.
#pragma once

#include <string>
#include <vector>

#include "library/context.h"

namespace books {

// The label of a posting run's update, which a later start may finish.
inline constexpr char kPostingRunLabel[] = "posting run";

// The note for the run this process is about to post: a name no earlier
// note of this process holds.
std::string PendingReportPath(Context& context);

// The report printed: its note goes, durably, so that no later start
// tells of it.
void DropPendingReport(Context& context, const std::string& note);

// Where a report that did not print is kept: beside the ledger, named
// after the moment (unprinted-posting-run-YYMMDD-HHMMSS.txt), never over
// an earlier one.
std::string UnprintedReportPath(Context& context);

// Moves the note to a kept report's name (durably); returns that name.
std::string KeepPendingReport(Context& context, const std::string& note);

// What the operator is told of a run that is in the books but whose report
// did not print (`why`), and where the report is (`where`, a sentence).
std::string RunNotPrintedWords(const std::string& why,
                               const std::string& where);

// Keeps the report of every note whose program is no longer running, and
// returns for each the words for the operator; the log gets "unprinted
// report kept in PATH" for each. For the session start, before any program
// of this process runs.
std::vector<std::string> KeepReportsLeftUnprinted(Context& context);

}  // namespace books
