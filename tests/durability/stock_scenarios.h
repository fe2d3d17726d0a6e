// The stock updates that the fault tests stop at every write point: an item
// added in a free slot, one amended, one deleted (each a save of one stock
// record through the journal), two items saved in one session, the unit
// table saved (a replacement of the whole UNITS file), a movement run,
// parts explosions saved and a job booked (each beside STOCK, in STOCK's
// update). Both the failed-write and the kill tests use them.
#pragma once

#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "library/runtime.h"
#include "startup/check_command.h"
#include "stock/stock_soundness.h"
#include "stockimport/stock_import.h"
#include "storage/file_system.h"
#include "storage/journal.h"
#include "tests/durability/processes.h"
#include "tests/nominal/ledger_fixture.h"
#include "tests/posting/posting_keys.h"
#include "tests/stock/stock_fixture.h"

namespace books::testing {

inline void WriteStockCompany(Harness& h);

struct StockScenario {
  std::string name;
  std::string program;
  std::string keys;
  // The files the run changes, joined by "+" when it changes more than
  // one in one update (STOCK+STKMOVE).
  std::string file;
  // When set, the run is `acct stock-import` of this file instead of the
  // program's keys; the program is the one a later start runs.
  std::string import_csv = "";
  std::function<void(Harness&)> make = WriteStockCompany;
  // Where its updates keep their journal: beside the first file of the
  // lock order they change.
  std::string journal = "STOCK.JNL";
  // The company has a ledger, which must be sound afterwards too.
  bool ledger = false;
};

// The stock company with a ledger of six accounts, joined to it: the
// movement runs post to accounts 3 (stock), 4 (goods received), 5 (cost of
// sales) and 6 (differences).
inline void WriteJoinedCompany(Harness& h) {
  LedgerFiles ledger(h, 6);
  h.session.stock_ledger = "yes";
  h.session.stock_account = "3";
  h.session.stock_received_account = "4";
  h.session.stock_cost_of_sales_account = "5";
  h.session.stock_difference_account = "6";
  WriteStockCompany(h);
}

// From INITEM's entry question to the end of the session.
inline std::string LeaveStockItems() { return "E\rE\r" + kLeaveSession; }

inline std::vector<StockScenario> StockScenarios() {
  return {
      {"ItemAdded", "INITEM",
       "A\rA3\r1\rNEW ITEM\r8\r12\r10\r1\rE\r" + LeaveStockItems(), "STOCK"},
      {"ItemAmended", "INITEM",
       "A\rA2\r1\rCHANGED\r8\r3\rE\r" + LeaveStockItems(), "STOCK"},
      {"ItemDeleted", "INITEM", "A\rA2\rD\r" + LeaveStockItems(), "STOCK"},
      {"TwoItemsSaved", "INITEM",
       "A\rA2\r1\rFIRST\rE\rB2\r1\rSECOND\rE\r" + LeaveStockItems(), "STOCK"},
      {"UnitTableSaved", "INUNITS",
       "A\r1\rBOXES\r5\rCRATE\rE\rE\r" + kLeaveSession, "UNITS"},
      // A receipt and an issue of the widget, saved as one run; the second
      // run appends to the movement file the first one made.
      {"MovementRuns", "INMOVE",
       "A2\rR\rG1\r\r8\r10\r\rA2\rI\rI1\r\r3\rE\r"
       "B2\rA\rC1\r\r2\rFOUND\rE\rE\r" +
           kLeaveSession,
       "STOCK+STKMOVE"},
      // The widget made an assembly of three tins of paint, then amended to
      // two: the first save makes the parts file, the second rewrites a
      // line of it.
      {"PartsSaved", "BXAMEND",
       "A\rA2\rA\rB2\r3\rMIX\rE\rA2\r1\r\r2\r\rE\r" + LeaveStockItems(),
       "STOCK+PARTS"},
      // The paint made of two widgets, then a job for one tin booked from
      // the stock menu's job tickets: two widgets out, the tin in, as one
      // movement run.
      {"JobBooked", "BXAMEND",
       "A\rB2\rA\rA2\r2\rMIX\rE\rE\rE\r8\rB2\r\rJ1\r\rYE\r" + kLeaveSession,
       "STOCK+PARTS+STKMOVE"},
      // The same kinds of movement from a file, in one run.
      {"MovementImport", "INMOVE", "", "STOCK+STKMOVE",
       "item,kind,reference,date,quantity,unit_cost,supplier,reason\r\n"
       "A2,receipt,G1,15.03.87,8,10,,\r\n"
       "A2,issue,I1,15.03.87,3,,,\r\n"
       "B2,count,C1,15.03.87,2,,,FOUND\r\n"},
      // The same runs posting their value to the ledger, in the same
      // update as the stock files.
      {"MovementRunsPostedToTheLedger", "INMOVE",
       "A2\rR\rG1\r\r8\r10\r\rA2\rI\rI1\r\r3\rE\r"
       "B2\rA\rC1\r\r2\rFOUND\rE\rE\r" +
           kLeaveSession,
       "STOCK+STKMOVE+NOMACC+NOMPOST", "", WriteJoinedCompany, "NOMACC.JNL",
       true},
  };
}

inline void WriteStockCompany(Harness& h) {
  h.session.installation_options = std::string(49, 'Y');
  ItemValues widget;
  widget.description = "WIDGET";
  widget.unit_code = 1;
  widget.current_stock = 4;
  ItemValues paint;
  paint.description = "RED PAINT";
  WriteStockFixture(h, {{"A", 3, "HARDWARE", {{2, widget}}},
                        {"B", 2, "PAINTS", {{2, paint}}}});
}

// The file an import scenario reads, beside the company's.
inline std::string ImportPath(const Harness& h) {
  return h.Dir().File("movements.csv");
}

// The company, and the file the scenario imports if it is an import.
inline void WriteStockCompanyFor(Harness& h, const StockScenario& s) {
  s.make(h);
  if (!s.import_csv.empty()) WriteBytes(ImportPath(h), s.import_csv);
}

// The `acct` arguments of an import scenario.
inline std::string StockImportArguments(const Harness& h) {
  return "stock-import " + WriteSessionFile(h) + " " + ImportPath(h);
}

// The scenario's run in this process, on the harness's platform.
inline SessionResult RunStockSave(Harness& h, const StockScenario& s) {
  if (s.import_csv.empty()) return h.Run(s.program, s.keys);
  StockImportRequest request;
  request.csv_path = ImportPath(h);
  std::ostringstream out, err;
  const int status =
      ImportStockMovements(h.session, h.platform(), request, out, err);
  return {status, err.str()};
}

// The scenario's run as an `acct` process stopping at its `point`-th write.
inline int StartStoppingSave(const Harness& h, const StockScenario& s,
                             long point) {
  if (s.import_csv.empty())
    return StartStoppingChild(h, s.program, s.keys, point);
  return StartStoppingCommand(StockImportArguments(h), point);
}

// The files' bytes one after another, each with its length (a file not
// made yet is empty).
inline std::string StoredFile(const Harness& h, const StockScenario& s) {
  std::string bytes;
  std::size_t from = 0;
  for (;;) {
    const std::size_t plus = s.file.find('+', from);
    const std::string path = h.Dir().File(s.file.substr(from, plus - from));
    const std::string file = FileExists(path) ? ReadBytes(path) : "";
    bytes += std::to_string(file.size()) + ":" + file;
    if (plus == std::string::npos) return bytes;
    from = plus + 1;
  }
}

inline std::string StockJournal(const Harness& h,
                                const StockScenario& scenario) {
  return h.Dir().File(scenario.journal);
}

// The file between one update and the next in a run without faults.
struct StockCleanRun {
  std::set<std::string> boundaries;
  std::string final_file;
  long write_points = 0;
};

inline StockCleanRun RunStockClean(const StockScenario& scenario) {
  Harness h;
  WriteStockCompanyFor(h, scenario);
  StockCleanRun clean;
  clean.boundaries.insert(StoredFile(h, scenario));
  h.platform().files.SetFaultHook([&](FileOperation op, int, long) {
    if (!IsWritePoint(op)) return false;
    ++clean.write_points;
    if (!JournalLeft(StockJournal(h, scenario)))
      clean.boundaries.insert(StoredFile(h, scenario));
    return false;
  });
  const SessionResult result = RunStockSave(h, scenario);
  EXPECT_EQ(result.status, kExitOk) << result.message;
  clean.final_file = StoredFile(h, scenario);
  clean.boundaries.insert(clean.final_file);
  return clean;
}

// A later start of the program that was stopped, and what it leaves: the
// file must hold each update whole or not at all, and be sound.
inline void ExpectWholeAfterALaterStart(Harness& h,
                                        const StockScenario& scenario,
                                        const StockCleanRun& clean) {
  const bool committed = FileExists(StockJournal(h, scenario));
  // A save finished at the start is told on a screen of its own first.
  const std::string keys =
      std::string(committed ? " " : "") + "E\r" + kLeaveSession;
  const SessionResult later = h.Run(scenario.program, keys);
  EXPECT_EQ(later.status, kExitOk) << later.message;
  EXPECT_FALSE(FileExists(StockJournal(h, scenario)));
  EXPECT_EQ(h.LogEvents("recovered").size(), committed ? 1u : 0u);
  EXPECT_TRUE(clean.boundaries.count(StoredFile(h, scenario)))
      << "the file holds part of an update";
  for (const Finding& finding : CheckStockFiles(h.platform().disk, h.session))
    ADD_FAILURE() << finding.Line();
  if (scenario.ledger)
    for (const Finding& finding : CheckBooks(h.session).findings)
      ADD_FAILURE() << finding.Line();
}

}  // namespace books::testing
