// The power cut at every change a run makes to the company's files: the
// `acct` process runs on a model of the disk that keeps what was not synced
// in memory, and at its N-th change the power goes, losing none, half, all
// or all but a torn last one of the unsynced changes. A run that ends
// before its N-th change has the power cut just after it. After the next
// start the books hold each update whole or not at all, and what a
// finished run reported done is there.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "startup/stop_at_write.h"
#include "tests/durability/power_cut_scenarios.h"
#include "tests/durability/processes.h"

namespace books::testing {
namespace {

// What a cut keeps of the changes not synced: nothing, the first half,
// all, or all with the last one torn.
const char* const kKeeps[] = {"none", "half", "all", "torn"};

class PowerCut : public ::testing::TestWithParam<PowerCutScenario> {};

TEST_P(PowerCut, EveryUpdateIsWholeOrAbsentAndAFinishedRunKeepsItsWork) {
  const PowerCutScenario& scenario = GetParam();
  const AfterCut judge = scenario.states_allowed();
  long cuts = 0;
  bool finished = false;
  for (long change = 1; !finished; ++change) {
    for (const char* keep : kKeeps) {
      SCOPED_TRACE("power cut at change " + std::to_string(change) +
                   ", keeping " + keep);
      Harness h;
      scenario.make(h);
      const int raw =
          scenario.command
              ? StartCutCommand(h, scenario.command(h), change, keep)
              : StartCutChild(h, scenario.program, scenario.keys, change, keep);
      ASSERT_TRUE(WIFEXITED(raw)) << raw;
      const bool cut = WEXITSTATUS(raw) == kPowerCutExit;
      ASSERT_TRUE(cut || WEXITSTATUS(raw) == kExitOk) << WEXITSTATUS(raw);
      if (!cut) finished = true;
      ++cuts;
      judge(h, !cut);
      if (::testing::Test::HasFailure()) return;
    }
    ASSERT_LT(change, 5000) << "the run never ends";
  }
  EXPECT_GT(cuts, 2);
}

INSTANTIATE_TEST_SUITE_P(Runs, PowerCut,
                         ::testing::ValuesIn(PowerCutScenarios()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace books::testing
