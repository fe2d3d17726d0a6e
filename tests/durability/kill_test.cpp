// A real kill of the `acct` process at every write point of the same runs:
// the child is started on the company with its keys and stops itself with
// SIGKILL at its N-th write; a later start finishes or forgets what the
// killed run left, and the ledger holds each update whole or not at all.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "platform/text_file.h"
#include "tests/durability/fault_scenarios.h"
#include "tests/durability/processes.h"

namespace books::testing {
namespace {

class Kill : public ::testing::TestWithParam<FaultScenario> {};

TEST_P(Kill, EveryUpdateIsWholeOrAbsentAfterTheNextStart) {
  const FaultScenario& scenario = GetParam();
  const CleanRun clean = RunClean(scenario);
  long kills = 0;
  for (long point = 1;; ++point) {
    SCOPED_TRACE("killed at write " + std::to_string(point));
    Harness h;
    scenario.make(h);
    const int raw =
        StartStoppingChild(h, scenario.program, scenario.keys, point);
    if (!Killed(raw)) {
      // Past the run's last write: it ran to its end.
      ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << raw;
      EXPECT_EQ(Stored(h), clean.final_books);
      break;
    }
    ++kills;
    const bool committed = FileExists(JournalOf(h));
    const bool left = JournalLeft(JournalOf(h));
    const std::string printed = ReadBytes(h.Dir().File("printer.txt"));
    const SessionResult later =
        h.Run("LGPOST", std::string(left ? " " : "") + "N" + kLeaveSession);
    EXPECT_EQ(later.status, kExitOk) << later.message;
    EXPECT_FALSE(JournalLeft(JournalOf(h)));
    EXPECT_EQ(h.LogEvents("recovered").size(), committed ? 1u : 0u);
    ExpectWholeBooks(h, scenario, clean, printed);
    ASSERT_LT(point, 5000) << "the run never ends";
  }
  EXPECT_EQ(kills, clean.write_points);
}

INSTANTIATE_TEST_SUITE_P(Runs, Kill, ::testing::ValuesIn(FaultScenarios()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace books::testing
