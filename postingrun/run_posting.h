// A balanced run posted whole from the operator's screen: the ledger held
// for writing, the run checked again on the ledger as it stands then, its
// postings, its run register entry, its report's note and whatever else the
// caller adds all in one update; the operator told in words on rows 21 to
// 23 when it cannot be posted.
#pragma once

#include <functional>
#include <string>

#include "base/outcome.h"
#include "books/company_update.h"
#include "books/registered_run.h"
#include "postingrun/posting_run.h"
#include "print/printer.h"

namespace books {

// Loads the categories and opens the account and posting files; a file
// the program cannot work on refuses the start (titled `title`) before
// anything is written.
void OpenRunLedger(PostingProgram& program, const char* title);

// Takes the files for use beside other posting terminals; a program that
// has them alone (the month end, accounts production) keeps this one out.
void TakeRunLedger(PostingProgram& program, const char* title);

// What else goes into the run's update, decided under its hold (a file
// beside the ledger read again there): a refusal in words posts nothing.
using AlsoInRun = std::function<Outcome<void>(CompanyUpdate&)>;

// Posts the run whole; false when it is not posted (it does not fit, an
// account of it is damaged, `also` refuses, or the operator gives up
// waiting for the ledger), the operator told why after the hold is let
// go. The run's report goes into the same update as the note `note`
// (books/unprinted_report.h), so that a program stopped before the report
// prints leaves it for the next start to keep and tell of.
bool PostRunWhole(PostingProgram& program, const std::string& note,
                  const RunNote& register_note = {},
                  const AlsoInRun& also = {});

// The run is in the books but its report did not print: the operator is
// told so and the report kept in a file.
void ReportNotPrinted(PostingProgram& program, const PrinterFault& fault,
                      const std::string& note);

}  // namespace books
