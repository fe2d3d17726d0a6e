// The run register NOMRUNS beside the ledger: one line for each posting run,
// written in the run's own update, so that the runs since the month end can
// be listed and one of them reversed (each run reversed once only). Its
// layout is in docs/run-register.md. A ledger without the file has had no
// run registered yet; it is made by the first run that is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/outcome.h"
#include "library/finding.h"
#include "library/session_context.h"
#include "nominal/ledger.h"
#include "nominal/soundness.h"
#include "storage/file_system.h"

namespace books {

inline constexpr std::size_t kRunNarrativeWidth = 70;

// One registered run: its postings are records `first` to `last` of the
// posting file, in the order posted.
struct RegisteredRun {
  int number = 0;
  int date = 0;  // the session date of the run, YYMMDD
  int first = 0;
  int last = 0;
  // What the run's postings were (RunFingerprint), so that an entry whose
  // records a month end has since given to other postings is told apart.
  std::uint64_t fingerprint = 0;
  // The records of the run this one reverses; 0 and 0 when it reverses
  // none.
  int reversed_first = 0;
  int reversed_last = 0;
  std::string terminal;   // no blanks; empty when the session had none
  std::string narrative;  // the first line, at most kRunNarrativeWidth
  bool operator==(const RegisteredRun&) const = default;
};

struct RunRegister {
  int last_number = 0;  // the number the latest run was given
  std::vector<RegisteredRun> runs;
  bool operator==(const RunRegister&) const = default;
};

// nominal_path + "NOMRUNS".
std::string RunRegisterPath(const SessionContext& session);

std::string EncodeRunRegister(const RunRegister& runs);
Outcome<RunRegister> DecodeRunRegister(const std::string& content);

// The register as the folder holds it; empty when there is none yet.
Outcome<RunRegister> ReadRunRegister(FileSystem& disk,
                                     const SessionContext& session);

// What `acct check` says of the register: nothing when it reads whole.
std::vector<Finding> CheckRunRegister(FileSystem& disk,
                                      const SessionContext& session);

// The account, date, reference and amount (to the penny) of `postings`, in
// order; accounts[i] is the account of postings[i].
std::uint64_t RunFingerprint(const std::vector<Posting>& postings,
                             const std::vector<int>& accounts);

// The account whose chain holds each record of the image: [r] for record
// r, 0 for a record no chain reaches.
std::vector<int> AccountsOfRecords(const LedgerImage& image);

// The register with `run` added as the next number (which it is given),
// and without the entries whose records the run's own records overlap or
// follow: those were posted before a month end that has since emptied the
// posting file.
RunRegister WithRun(RunRegister runs, RegisteredRun& run);

// A run since the month end as the reversal lists it: a registered one, or
// one found among the postings no entry accounts for (posted before the
// register began, or by the year-end chain), cut into the shortest runs
// that balance to the penny.
struct ListedRun {
  int number = 0;  // 0 for a run found
  int date = 0;
  int first = 0;
  int last = 0;
  std::uint64_t fingerprint = 0;
  std::string terminal;
  std::string narrative;
  int reversed_first = 0;
  int reversed_last = 0;
  // The run that reverses this one, when one does: its number, or -1 for
  // none.
  int reversed_by = -1;
  std::vector<Posting> postings;  // records first..last
  std::vector<int> accounts;      // the account of each
};

// Every run since the month end, in the order posted: the entries whose
// records still hold their postings, and the runs found in between.
std::vector<ListedRun> RunsSinceMonthEnd(const LedgerImage& image,
                                         const RunRegister& runs);

// "3" for run 3; "P12" for a run found from posting record 12.
std::string RunLabel(const ListedRun& run);

}  // namespace books
