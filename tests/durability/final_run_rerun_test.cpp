// A final accounts production run stopped at any write, by a kill, a
// failed write or a power cut, and then started again as the screen offers: the
// books end exactly as after one uninterrupted run, byte for byte. The run
// lands as one whole at its end, so a stop leaves either none of it (and the
// next run makes it all) or all of it (which the next start finishes from the
// journal).
#include <gtest/gtest.h>

#include "startup/stop_at_write.h"
#include "storage/journal.h"
#include "storage/text_file.h"
#include "tests/durability/fault_scenarios.h"
#include "tests/durability/processes.h"

namespace books::testing {
namespace {

struct RerunCase {
  std::string name;
  FaultScenario scenario;
};

void PrintTo(const RerunCase& c, std::ostream* out) { *out << c.name; }

std::vector<RerunCase> FinalRuns() {
  std::vector<RerunCase> runs;
  for (const FaultScenario& scenario : FaultScenarios())
    if (scenario.name == "FinalAccountsAndYearClose" ||
        scenario.name == "PartnershipFinalAccounts")
      runs.push_back({scenario.name, scenario});
  return runs;
}

// What the stopped run left, and the same run started again: a journal
// left is finished first (a key for its message). When the books then hold
// the close (its journal was whole, or the run had ended), the run is
// refused at its start date, naming the close, and the operator goes back
// to the menu; otherwise it runs through.
void RunAgain(Harness& h, const FaultScenario& scenario) {
  EXPECT_FALSE(FileExists(h.Dir().File("FYETRANS")))
      << "a final run left its work file";
  const bool left = JournalLeft(JournalOf(h));
  const bool committed = FileExists(JournalOf(h));
  const bool closed = committed || FileExists(h.Dir().File("FYECLOSE"));
  const std::string start = "YF\r010486\r";
  ASSERT_TRUE(scenario.keys.starts_with(start));
  const std::string keys =
      closed ? start + "E\r" + kLeaveSession : scenario.keys;
  const SessionResult again =
      h.Run(scenario.program, std::string(left ? " " : "") + keys);
  EXPECT_EQ(again.status, kExitOk) << again.message;
  EXPECT_EQ(h.LogEvents("recovered").size(), committed ? 1u : 0u);
  EXPECT_FALSE(JournalLeft(JournalOf(h)));
  EXPECT_EQ(h.LogEvents("hint Closed already").size(), closed ? 1u : 0u);
  EXPECT_EQ(ReadBytes(h.Dir().File("FYECLOSE")), "860401 870315 870315\nEND\n");
}

class FinalRunStopped : public ::testing::TestWithParam<RerunCase> {};

TEST_P(FinalRunStopped, ByAKillAndRunAgainGivesTheAccountsOfOneRun) {
  const FaultScenario& scenario = GetParam().scenario;
  const CleanRun clean = RunClean(scenario);
  long kills = 0;
  for (long point = 1;; ++point) {
    SCOPED_TRACE("killed at write " + std::to_string(point));
    Harness h;
    scenario.make(h);
    const int raw =
        StartStoppingChild(h, scenario.program, scenario.keys, point);
    if (!Killed(raw)) break;
    ++kills;
    RunAgain(h, scenario);
    EXPECT_EQ(Stored(h), clean.final_books);
    ASSERT_LT(point, 5000) << "the run never ends";
  }
  EXPECT_EQ(kills, clean.write_points);
}

TEST_P(FinalRunStopped, ByAFailedWriteAndRunAgainGivesTheAccountsOfOneRun) {
  const FaultScenario& scenario = GetParam().scenario;
  const CleanRun clean = RunClean(scenario);
  for (long point = 1; point <= clean.write_points; ++point) {
    SCOPED_TRACE("failed write " + std::to_string(point));
    Harness h;
    scenario.make(h);
    long seen = 0;
    h.platform().files.SetFaultHook([&](FileOperation op, int, long) {
      return IsWritePoint(op) && ++seen == point;
    });
    EXPECT_EQ(h.Run(scenario.program, scenario.keys).status, kExitFault);
    // The stopped process's files and locks go with it.
    h.platform().files.CloseAll();
    h.platform().files.SetFaultHook({});
    RunAgain(h, scenario);
    EXPECT_EQ(Stored(h), clean.final_books);
  }
}

// What a cut keeps of the changes not synced: nothing, the first half,
// all, or all with the last one torn.
const char* const kKeeps[] = {"none", "half", "all", "torn"};

TEST_P(FinalRunStopped, ByAPowerCutAndRunAgainGivesTheAccountsOfOneRun) {
  const FaultScenario& scenario = GetParam().scenario;
  const CleanRun clean = RunClean(scenario);
  bool finished = false;
  for (long change = 1; !finished; ++change) {
    for (const char* keep : kKeeps) {
      SCOPED_TRACE("power cut at change " + std::to_string(change) +
                   ", keeping " + keep);
      Harness h;
      scenario.make(h);
      const int raw =
          StartCutChild(h, scenario.program, scenario.keys, change, keep);
      ASSERT_TRUE(WIFEXITED(raw)) << raw;
      const bool cut = WEXITSTATUS(raw) == kPowerCutExit;
      ASSERT_TRUE(cut || WEXITSTATUS(raw) == kExitOk) << WEXITSTATUS(raw);
      finished = !cut;
      RunAgain(h, scenario);
      EXPECT_EQ(Stored(h), clean.final_books);
      if (::testing::Test::HasFailure()) return;
    }
    ASSERT_LT(change, 5000) << "the run never ends";
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, FinalRunStopped,
                         ::testing::ValuesIn(FinalRuns()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace books::testing
