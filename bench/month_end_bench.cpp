// The month end at capacity (500 accounts, 32 766 postings, a ledger sheet
// for every account, printed to a file) beside its floor: the same files
// read, the same records written back and the same sheets printed, by bare
// system calls; and beside the least those files need (MonthEndTightFloor).
#include <benchmark/benchmark.h>

#include "bench/capacity_folder.h"
#include "bench/floor_io.h"
#include "bench/side_by_side.h"
#include "storage/text_file.h"

namespace books::bench {
namespace {

void BM_MonthEndWithLedgerSheets(benchmark::State& state) {
  const CapacityFolder folder(kMonthEndPostings);
  const CapacityCompany& company = folder.Company();
  folder.Restore();
  const RunCounts counts = folder.Counted("LGMONTH", MonthEndKeys());
  if (!counts.ok) {
    state.SkipWithError("the month end did not end normally");
    return;
  }
  const std::string printed = ReadTextFile(company.printer_file).value();
  const std::vector<std::string> sheets = SheetParts(printed);
  SideBySide timing;
  for (auto _ : state) {
    folder.Restore();
    timing.AddProgram(state, SideBySide::Seconds([&] {
                        folder.Run("LGMONTH", MonthEndKeys());
                      }));
    folder.Restore();
    timing.AddFloor(
        "floor", SideBySide::Seconds([&] { MonthEndFloor(company, sheets); }));
    folder.Restore();
    timing.AddFloor("record_floor", SideBySide::Seconds([&] {
                      MonthEndRecordFloor(company, sheets);
                    }));
    folder.Restore();
    timing.AddFloor("tight_floor", SideBySide::Seconds([&] {
                      MonthEndTightFloor(company, printed);
                    }));
  }
  timing.Report(state);
  state.counters["printed_bytes"] = static_cast<double>(printed.size());
  state.counters["syncs"] = static_cast<double>(counts.syncs);
  state.counters["folder_syncs"] = static_cast<double>(counts.folder_syncs);
  state.SetItemsProcessed(state.iterations() * kMonthEndPostings);
}
BENCHMARK(BM_MonthEndWithLedgerSheets)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A draft accounts production run through the whole chain at capacity.
// Its floor: as many bare record reads and writes as the chain made, and
// one write of what it printed; its tight floor: the least such a run
// needs (DraftChainFloor).
void BM_DraftAccountsProduction(benchmark::State& state) {
  const CapacityFolder folder(ChainPostings());
  const CapacityCompany& company = folder.Company();
  folder.Restore();
  const RunCounts counts = folder.Counted("LGACCPRD", DraftChainKeys());
  if (!counts.ok) {
    state.SkipWithError("accounts production did not end normally");
    return;
  }
  const std::string printed = ReadTextFile(company.printer_file).value();
  SideBySide timing;
  for (auto _ : state) {
    folder.Restore();
    timing.AddProgram(state, SideBySide::Seconds([&] {
                        folder.Run("LGACCPRD", DraftChainKeys());
                      }));
    folder.Restore();
    timing.AddFloor("floor", SideBySide::Seconds([&] {
                      CountedFloor(company, counts.reads, counts.writes,
                                   printed);
                    }));
    folder.Restore();
    timing.AddFloor("tight_floor", SideBySide::Seconds([&] {
                      DraftChainFloor(company, printed);
                    }));
  }
  timing.Report(state);
  state.counters["record_reads"] = static_cast<double>(counts.reads);
  state.counters["record_writes"] = static_cast<double>(counts.writes);
}
BENCHMARK(BM_DraftAccountsProduction)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace books::bench
