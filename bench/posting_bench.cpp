// Posting at capacity: 32 766 postings over 500 accounts into an empty
// posting file, beside its floor: the same record reads and writes a
// posting makes, as bare system calls.
#include <benchmark/benchmark.h>

#include "bench/capacity_folder.h"
#include "bench/floor_io.h"
#include "bench/side_by_side.h"

namespace books::bench {
namespace {

void BM_Post32766Postings(benchmark::State& state) {
  const CapacityFolder folder(0);
  const CapacityCompany& company = folder.Company();
  SideBySide timing;
  for (auto _ : state) {
    folder.Restore();
    timing.AddProgram(state, SideBySide::Seconds([&] {
                        PostAsCapacity(company, kMonthEndPostings);
                      }));
    folder.Restore();
    timing.AddFloor("floor", SideBySide::Seconds([&] {
                      PostingFloor(company, kMonthEndPostings);
                    }));
  }
  timing.Report(state);
  state.SetItemsProcessed(state.iterations() * kMonthEndPostings);
}
BENCHMARK(BM_Post32766Postings)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace books::bench
