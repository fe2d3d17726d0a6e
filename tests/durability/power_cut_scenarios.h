// The runs that the power-loss sweep cuts at every change to the company's
// files, as one table: how each company is made, the program and its keys,
// and the states the books may be left in (found by running it once
// without a cut). A new program that updates the books adds its row here.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/durability/fault_scenarios.h"
#include "tests/durability/stock_scenarios.h"

namespace books::testing {

// Judges a company whose power was cut: starts the next session on it and
// checks the books against the states allowed. `finished`: the program had
// run to its end (and said so) before the power went.
using AfterCut = std::function<void(Harness& h, bool finished)>;

struct PowerCutScenario {
  std::string name;
  std::function<void(Harness&)> make;
  std::string program;
  std::string keys;
  // When set, the `acct` arguments of a run that is a command instead of
  // the program's keys.
  std::function<std::string(const Harness&)> command;
  // Runs the scenario once without a cut, and returns the judge of a cut
  // run with the states that run went through.
  std::function<AfterCut()> states_allowed;
};

// A ledger run: the books between its updates, every report on paper
// backed by the books, and a finished run's updates all there.
inline PowerCutScenario LedgerRow(const FaultScenario& run) {
  return {run.name, run.make, run.program, run.keys, {}, [run]() -> AfterCut {
            const CleanRun clean = RunClean(run);
            return [run, clean](Harness& h, bool finished) {
              const bool committed = FileExists(JournalOf(h));
              const std::string printed =
                  ReadBytes(h.Dir().File("printer.txt"));
              const bool note_left = !ReportNote(h).empty();
              const SessionResult later =
                  h.Run("LGPOST", LeaveAfterRecoveryKeys(h));
              EXPECT_EQ(later.status, kExitOk) << later.message;
              EXPECT_FALSE(JournalLeft(JournalOf(h)));
              EXPECT_EQ(h.LogEvents("recovered").size(), committed ? 1u : 0u);
              ExpectWholeBooks(h, run, clean, printed);
              ExpectUnprintedReportKept(h, run, clean, printed, note_left);
              if (finished) {
                EXPECT_EQ(Stored(h), clean.final_books)
                    << "a finished run lost what it reported done";
                EXPECT_FALSE(committed) << "a finished run is told again";
              }
            };
          }};
}

// A stock save: STOCK or UNITS whole, and a finished save still there.
inline PowerCutScenario StockRow(const StockScenario& save) {
  std::function<std::string(const Harness&)> command;
  if (!save.import_csv.empty()) command = StockImportArguments;
  return {save.name,
          [save](Harness& h) { WriteStockCompanyFor(h, save); },
          save.program,
          save.keys,
          command,
          [save]() -> AfterCut {
            const StockCleanRun clean = RunStockClean(save);
            return [save, clean](Harness& h, bool finished) {
              const bool committed = FileExists(StockJournal(h, save));
              ExpectWholeAfterALaterStart(h, save, clean);
              if (finished) {
                EXPECT_EQ(StoredFile(h, save), clean.final_file)
                    << "a finished save lost what it reported done";
                EXPECT_FALSE(committed) << "a finished save is told again";
              }
            };
          }};
}

inline std::vector<PowerCutScenario> PowerCutScenarios() {
  std::vector<PowerCutScenario> rows;
  for (const FaultScenario& run : FaultScenarios())
    rows.push_back(LedgerRow(run));
  for (const StockScenario& save : StockScenarios())
    rows.push_back(StockRow(save));
  return rows;
}

}  // namespace books::testing
