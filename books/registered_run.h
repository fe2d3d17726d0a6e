// A posting run as it reaches the books: its postings, in order, and its
// entry in the run register (nominal/run_register.h), both in the one
// update of the ledger that the run is posted in, so that the register
// names a run exactly when the books hold it. The posting program and the
// reversal of a run post through here.
#pragma once

#include <string>
#include <vector>

#include "base/outcome.h"
#include "books/company_update.h"
#include "library/context.h"
#include "nominal/nominal_ledger.h"
#include "nominal/run_register.h"

namespace books {

// One posting of a run: a signed amount to an account.
struct RunLeg {
  int account = 0;
  float date = 0;  // YYMMDD
  std::string reference;
  double amount = 0;  // positive debit, negative credit
};

// What the register says of a run beyond its postings.
struct RunNote {
  std::string narrative;
  int reversed_first = 0;  // the records of the run it reverses, if any
  int reversed_last = 0;
};

// The register as the update that holds the ledger reads it: refused in
// words when the file is damaged, so that no run is posted over it.
Outcome<RunRegister> RegisterForRun(Context& context);

// Posts `legs` in order and adds the run's entry to `runs` (the register
// read under the same hold), through `update`, which holds the ledger and
// has checked that the posting file has room and every account can take
// its posting. The entry written, with its number; a run of no postings is
// not registered (number 0).
RegisteredRun PostRegisteredRun(Context& context, CompanyUpdate& update,
                                NominalLedger& ledger,
                                const std::vector<RunLeg>& legs,
                                const RunNote& note, const RunRegister& runs);

// One run of several posted in one update.
struct RunToPost {
  std::vector<RunLeg> legs;
  RunNote note;
};

// Posts each run in turn, as PostRegisteredRun does, and writes the
// register once with every run's entry: several runs that land together
// (a statement imported as runs of 50 lines) are registered together. The
// entries, in order; a run of no postings gets none (number 0).
std::vector<RegisteredRun> PostRegisteredRuns(
    Context& context, CompanyUpdate& update, NominalLedger& ledger,
    const std::vector<RunToPost>& runs, const RunRegister& registered);

// The first line of the narrative typed after run `number` was posted, put
// into its entry in an update of its own. A register that cannot be held,
// read or written loses only this line, which is on paper already; the
// log says so.
void SetRunNarrative(Context& context, const NominalLedger& ledger, int number,
                     const std::string& narrative);

// The operator's terminal as the register names it: no blanks.
std::string TerminalOfRun(const Context& context);

}  // namespace books
