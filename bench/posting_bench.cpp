// Posting at capacity: 32 766 postings over 500 accounts into an empty
// posting file, beside its floor: the same record reads and writes a
// posting makes, as bare system calls.
#include <benchmark/benchmark.h>

#include "bench/capacity_folder.h"
#include "bench/floor_io.h"
#include "bench/side_by_side.h"

namespace books::bench {
namespace {

// Times `post` (the capacity postings into an empty posting file) beside
// the floor, the fixture restored before each.
template <typename Post>
void PostingsBesideFloor(benchmark::State& state, Post post) {
  const CapacityFolder folder(0);
  const CapacityCompany& company = folder.Company();
  SideBySide timing;
  for (auto _ : state) {
    folder.Restore();
    timing.AddProgram(
        state, SideBySide::Seconds([&] { post(company, kMonthEndPostings); }));
    folder.Restore();
    timing.AddFloor("floor", SideBySide::Seconds([&] {
                      PostingFloor(company, kMonthEndPostings);
                    }));
  }
  timing.Report(state);
  state.SetItemsProcessed(state.iterations() * kMonthEndPostings);
}

void BM_Post32766Postings(benchmark::State& state) {
  PostingsBesideFloor(state, PostAsCapacity);
}
BENCHMARK(BM_Post32766Postings)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same postings as the posting programs make them now, inside one
// update committed through the journal (with its syncs), beside the same
// floor: the journal writes each record once however often it changed,
// and reads it back from memory.
void BM_Post32766PostingsAsOneRun(benchmark::State& state) {
  PostingsBesideFloor(state, PostAsCapacityRun);
}
BENCHMARK(BM_Post32766PostingsAsOneRun)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace books::bench
