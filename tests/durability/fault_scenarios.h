// The runs that the fault tests stop at every write: a two-line posting
// run, a month end, and a draft and a final accounts production run (the
// draft one ends in the draft restore, the final one in the close of the
// year). Header-only; both the failed-write and the kill tests use them.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "library/runtime.h"
#include "nominal/ledger.h"
#include "nominal/ledger_update.h"
#include "platform/journal.h"
#include "tests/chain/chain_books.h"
#include "tests/chain/chain_keys.h"
#include "tests/nominal/ledger_fixture.h"
#include "tests/posting/posting_keys.h"

namespace books::testing {

struct FaultScenario {
  std::string name;
  std::function<void(Harness&)> make;  // writes the books into the folder
  std::string program;
  std::string keys;
  // Printed only once the run is in the books (empty: no such report).
  std::string report_mark;
};

// Posts as the posting programs do, one update for all of `postings`.
inline void PostWhole(
    Harness& h,
    const std::vector<std::tuple<int, float, std::string, double>>& postings) {
  Context context(h.session, h.platform(), "TEST");
  NominalLedger ledger(context);
  ledger.OpenAccountFile(1);
  ledger.OpenPostingFile(2);
  LedgerUpdate update(context, ledger, "test postings");
  for (const auto& [n, date, reference, amount] : postings)
    ledger.PostToAccount(n, date, reference, amount);
  update.Commit();
  h.platform().files.CloseAll();
}

inline std::string TwoLineRunKeys() {
  return "\r" + LineKeys("010387", "3", "INV1", "100", "5", "CR1", "100") +
         LineKeys("", "4", "", "25.50", "6", "", "25.50") + "E\r" +
         "NARRATIVE\rE\r" + "N" + kLeaveSession;
}

inline std::string ChainKeys(const std::string& mode) {
  ProductionKeys keys;
  keys.mode = mode;
  keys.closing = {{1, "23", "1800"}, {4, "7", "300"}};
  return Keys(keys);
}

inline void ChainCompany(Harness& h) {
  ChainBooks books = SmallCompany(h);
  books.Post(company::kBank, 100, "CHQ 1").Post(company::kSales, -100, "INV 1");
  books.Write();
}

inline std::vector<FaultScenario> FaultScenarios() {
  return {
      {"TwoLinePostingRun",
       [](Harness& h) {
         LedgerFiles files(h, 6);
         PostWhole(h, {{3, 870301, "OLD", 10}, {5, 870301, "OLD", -10}});
       },
       "LGPOST", TwoLineRunKeys(), "NOMINAL POSTINGS"},
      {"MonthEnd",
       [](Harness& h) {
         LedgerFiles files(h, 6);
         PostWhole(h, {{2, 870301, "INV1", 100},
                       {5, 870301, "INV1", -100},
                       {2, 870302, "PAY", -30},
                       {6, 870302, "PAY", 30}});
       },
       "LGMONTH", "Y\rY\r" + kLeaveSession, ""},
      {"DraftAccountsAndRestore", ChainCompany, "LGACCPRD", ChainKeys("D"), ""},
      {"FinalAccountsAndYearClose", ChainCompany, "LGACCPRD", ChainKeys("F"),
       ""},
  };
}

// The ledger as stored: the account file's bytes and the posting file's.
using Books = std::pair<std::string, std::string>;

inline Books Stored(const Harness& h) {
  return {ReadBytes(h.Dir().File("NOMACC")),
          ReadBytes(h.Dir().File("NOMPOST"))};
}

inline std::string JournalOf(const Harness& h) {
  return h.Dir().File("NOMACC") + ".JNL";
}

// The books between one update and the next in a run without faults: at
// each write of a commit made while no journal is about, and at the end.
struct CleanRun {
  std::set<Books> boundaries;
  Books final_books;
  long write_points = 0;
};

inline CleanRun RunClean(const FaultScenario& scenario) {
  Harness h;
  scenario.make(h);
  CleanRun clean;
  clean.boundaries.insert(Stored(h));
  h.platform().files.SetFaultHook([&](FileOperation op, int file, long) {
    if (op != FileOperation::kWrite) return false;
    ++clean.write_points;
    if (file == 0 && !JournalLeft(JournalOf(h)))
      clean.boundaries.insert(Stored(h));
    return false;
  });
  const SessionResult result = h.Run(scenario.program, scenario.keys);
  EXPECT_EQ(result.status, kExitOk) << result.message;
  clean.final_books = Stored(h);
  clean.boundaries.insert(clean.final_books);
  return clean;
}

}  // namespace books::testing
