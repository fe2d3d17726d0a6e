// What durability costs a posting run: a run of 49 lines (98 postings)
// typed into LGPOST on the capacity company, posted whole through the
// journal with its syncs, beside two floors in the same benchmark run: the
// same postings made through the ledger straight into the files (neither
// journalled nor synced), and as bare system calls.
#include <benchmark/benchmark.h>

#include "bench/capacity_folder.h"
#include "bench/floor_io.h"
#include "bench/side_by_side.h"
#include "nominal/nominal_ledger.h"
#include "platform/platform.h"
#include "startup/session_file.h"

namespace books::bench {
namespace {

constexpr int kLines = 49;

int DebitAccount(int line) { return line % 40 + 1; }
int CreditAccount(int line) { return line % 40 + 41; }

std::string RunKeys() {
  std::string keys = "\r";
  for (int line = 0; line < kLines; ++line)
    keys += (line == 0 ? "010387" : "") + std::string("\r") +
            std::to_string(DebitAccount(line)) + "\rR\r12.50\r" +
            std::to_string(CreditAccount(line)) + "\rR\r12.50\r";
  return keys + "E\r" + "E\r" + "N" + "E\rE\r";
}

// The run's postings through the ledger without an update.
void Unjournalled(const CapacityCompany& company) {
  Outcome<SessionFile> file = ReadSessionFile(company.session_file);
  if (!file.ok()) std::abort();
  Platform platform;
  Context context(file.value().session, platform, "BENCH");
  NominalLedger ledger(context, kPostingProgramFiles);
  ledger.OpenAccountFile();
  ledger.OpenPostingFile();
  for (int line = 0; line < kLines; ++line) {
    ledger.PostToAccount(DebitAccount(line), 870301, "R", 12.5);
    ledger.PostToAccount(CreditAccount(line), 870301, "R", -12.5);
  }
  platform.files.CloseAll();
}

void BM_PostingRunWhole(benchmark::State& state) {
  const CapacityFolder folder(0);
  const CapacityCompany& company = folder.Company();
  const std::string keys = RunKeys();
  // What one run costs in syncs, counted on a run of its own.
  folder.Restore();
  const RunCounts counts = folder.Counted("LGPOST", keys);
  SideBySide timing;
  for (auto _ : state) {
    folder.Restore();
    bool ok = false;
    timing.AddProgram(
        state, SideBySide::Seconds([&] { ok = folder.Run("LGPOST", keys); }));
    if (!ok) state.SkipWithError("the posting run did not end normally");
    folder.Restore();
    timing.AddFloor("unjournalled",
                    SideBySide::Seconds([&] { Unjournalled(company); }));
    folder.Restore();
    timing.AddFloor("floor", SideBySide::Seconds(
                                 [&] { PostingFloor(company, 2 * kLines); }));
  }
  timing.Report(state);
  state.counters["syncs"] = static_cast<double>(counts.syncs);
  state.counters["folder_syncs"] = static_cast<double>(counts.folder_syncs);
  state.SetItemsProcessed(state.iterations() * 2 * kLines);
}
BENCHMARK(BM_PostingRunWhole)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace books::bench
