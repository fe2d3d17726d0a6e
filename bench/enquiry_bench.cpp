// The enquiries at capacity as whole processes, each beside its floor run
// the same way: `acct start` on the trial balance of 500 accounts with a
// full posting file, and on the enquiry of one account of 32 000 postings
// opened and paged to its end; the floor is a process that reads the same
// two files bare (cat), which is all either program must read.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/capacity_company.h"
#include "bench/side_by_side.h"
#include "bench/whole_process.h"
#include "screen/key_source.h"
#include "storage/text_file.h"

namespace books::bench {
namespace {

void TimeBesideFloor(benchmark::State& state, const CapacityCompany& company,
                     const std::string& program, const std::string& keys) {
  const std::string keys_file = company.folder + "/bench.keys";
  WriteTextFile(keys_file, keys);
  const std::vector<std::string> acct = {
      ACCT_BINARY_PATH, "start",  company.session_file,
      program,          "--keys", keys_file};
  const std::vector<std::string> floor = {"/bin/cat", company.account_file,
                                          company.posting_file};
  if (RunProcess(acct) != 0) {
    state.SkipWithError("the program did not end normally");
    return;
  }
  SideBySide timing;
  for (auto _ : state) {
    timing.AddProgram(state, SideBySide::Seconds([&] { RunProcess(acct); }));
    timing.AddFloor("floor", SideBySide::Seconds([&] { RunProcess(floor); }));
  }
  timing.Report(state);
}

void BM_TrialBalanceAtCapacity(benchmark::State& state) {
  const ScratchFolder folder("enquiry-trial");
  const CapacityCompany company =
      CreateCapacityCompany(folder.Path() + "/co", kMonthEndPostings);
  // Open, leave, and leave the menus.
  TimeBesideFloor(state, company, "LGTRIAL", "EE\rE\r");
}
BENCHMARK(BM_TrialBalanceAtCapacity)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_EnquiryOfALongAccountPagedToItsEnd(benchmark::State& state) {
  const ScratchFolder folder("enquiry-account");
  const CapacityCompany company =
      CreateOneLongAccountCompany(folder.Path() + "/co", kLongAccountPostings);
  // 14 lines a screen: the brought-forward line and 32 000 postings.
  const std::string keys = "1\r" +
                           std::string(kLongAccountPostings / 14 + 1,
                                       static_cast<char>(kKeyPageDown)) +
                           "EE\rE\r";
  TimeBesideFloor(state, company, "LGENQ", keys);
}
BENCHMARK(BM_EnquiryOfALongAccountPagedToItsEnd)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace books::bench
