// Many terminals on one company: 32 terminals at once, each starting `acct`
// for one posting run of three lines into LGPOST on the capacity company,
// one run after another, beside one terminal doing the same alone in the
// same iteration. Reported: the runs a second of one terminal and of 32,
// their ratio, and the longest wait for the ledger: the most one run of
// the 32 took beyond the median run alone (every run does the same work;
// what it spends beyond that is waiting for the others' commits, and for a
// processor when the machine has fewer than 32), and the runs refused
// (kept from the ledger for the whole lock patience).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bench/capacity_folder.h"
#include "bench/whole_process.h"
#include "storage/text_file.h"

namespace books::bench {
namespace {

constexpr int kTerminals = 32;
constexpr int kRuns = 5;  // by each terminal, each in a process of its own

using Clock = std::chrono::steady_clock;

constexpr char kRunKeys[] =
    "\r010387\r3\rA\r10\r5\rB\r10\r\r4\rA\r2.50\r6\rB\r2.50\r"
    "\r2\rA\r1\r1\rB\r1\rE\rE\rNE\rE\r";

struct Run {
  double seconds = 0;
  bool ok = false;
};

// One `acct start` posting one run; how long it took and whether it ended
// normally.
Run PostOneRun(const std::string& session, const std::string& keys) {
  const Clock::time_point start = Clock::now();
  const int status = RunProcess(
      {ACCT_BINARY_PATH, "start", session, "LGPOST", "--keys", keys});
  return {std::chrono::duration<double>(Clock::now() - start).count(),
          status == 0};
}

struct Terminals {
  double seconds = 0;     // from the first start to the last end
  std::vector<Run> runs;  // every run of every terminal
};

Terminals PostAtOnce(int terminals, const std::string& session,
                     const std::string& keys) {
  std::vector<std::vector<Run>> each(static_cast<std::size_t>(terminals));
  const Clock::time_point start = Clock::now();
  std::vector<std::thread> threads;
  for (auto& runs : each)
    threads.emplace_back([&runs, &session, &keys] {
      for (int run = 0; run < kRuns; ++run)
        runs.push_back(PostOneRun(session, keys));
    });
  for (std::thread& thread : threads) thread.join();
  Terminals result;
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (const auto& runs : each)
    result.runs.insert(result.runs.end(), runs.begin(), runs.end());
  return result;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_ThirtyTwoTerminals(benchmark::State& state) {
  const CapacityFolder folder(0);
  const std::string session = folder.Company().session_file;
  const std::string keys = folder.Company().folder + "/../terminal.keys";
  WriteTextFile(keys, kRunKeys);
  double one_seconds = 0;
  double many_seconds = 0;
  double longest_wait = 0;
  long refused = 0;
  for (auto _ : state) {
    folder.Restore();
    const Terminals one = PostAtOnce(1, session, keys);
    folder.Restore();
    const Terminals many = PostAtOnce(kTerminals, session, keys);
    std::vector<double> alone;
    for (const Run& run : one.runs) {
      if (!run.ok) {
        state.SkipWithError("a run of one terminal alone did not end normally");
        return;
      }
      alone.push_back(run.seconds);
    }
    const double usual = Median(alone);
    for (const Run& run : many.runs) {
      if (!run.ok) ++refused;
      longest_wait = std::max(longest_wait, run.seconds - usual);
    }
    state.SetIterationTime(many.seconds);
    one_seconds += one.seconds;
    many_seconds += many.seconds;
  }
  const double iterations = static_cast<double>(state.iterations());
  const double one_rate = iterations * kRuns / one_seconds;
  const double many_rate = iterations * kTerminals * kRuns / many_seconds;
  state.counters["one_terminal_runs_per_s"] = one_rate;
  state.counters["32_terminals_runs_per_s"] = many_rate;
  state.counters["x_one"] = many_rate / one_rate;
  state.counters["longest_wait_ms"] = 1000 * longest_wait;
  state.counters["refused_runs"] = static_cast<double>(refused);
}
BENCHMARK(BM_ThirtyTwoTerminals)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace books::bench
