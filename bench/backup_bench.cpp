// A backup of a company at capacity (500 accounts, a full posting file and
// its journal, the stock file) as a whole process, `acct backup`, beside
// its floors run the same way: a bare copy of the same files (`cp -a`),
// and that copy with every file synced (`cp -a`, then `sync` of the
// copies), since the backup syncs its archive and the archive's folder
// before it says it is done. The goal: within 3x of the bare copy.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/capacity_company.h"
#include "bench/side_by_side.h"
#include "bench/whole_process.h"

namespace books::bench {
namespace {

void BM_BackupAtCapacity(benchmark::State& state) {
  const ScratchFolder scratch("backup");
  const CapacityCompany company =
      CreateCapacityCompany(scratch.Path() + "/company", kMonthEndPostings);
  const std::string out = scratch.Path() + "/out";
  const std::string archive = out + "/company.tar.gz";
  const std::string copy = out + "/copy";
  const std::vector<std::string> backup = {
      ACCT_BINARY_PATH, "backup", company.session_file, "--output", archive};
  const std::vector<std::string> bare_copy = {"cp", "-a", company.folder, copy};
  // The company's files as they lie in the copy, for `sync`.
  std::vector<std::string> sync_copy = {"sync"};
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(company.folder))
    if (entry.is_regular_file())
      sync_copy.push_back(
          copy + "/" +
          std::filesystem::relative(entry.path(), company.folder).string());
  const auto empty_out = [&] {
    RunProcess({"rm", "-rf", out});
    RunProcess({"mkdir", out});
  };
  empty_out();
  if (RunProcess(backup) != 0) {
    state.SkipWithError("acct backup failed");
    return;
  }
  const auto archive_bytes = std::filesystem::file_size(archive);
  SideBySide timing;
  for (auto _ : state) {
    empty_out();
    timing.AddProgram(state, SideBySide::Seconds([&] { RunProcess(backup); }));
    empty_out();
    timing.AddFloor("copy",
                    SideBySide::Seconds([&] { RunProcess(bare_copy); }));
    empty_out();
    timing.AddFloor("synced_copy", SideBySide::Seconds([&] {
                      RunProcess(bare_copy);
                      RunProcess(sync_copy);
                    }));
  }
  timing.Report(state);
  state.counters["archive_bytes"] = static_cast<double>(archive_bytes);
  state.counters["files"] = static_cast<double>(sync_copy.size() - 1);
}
BENCHMARK(BM_BackupAtCapacity)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace books::bench
