// A failed write at every write point of a posting run, a month end and the
// two kinds of accounts production run: after a later start the ledger holds
// each update whole or not at all, byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "library/runtime.h"
#include "storage/journal.h"
#include "storage/text_file.h"
#include "tests/durability/fault_scenarios.h"

namespace books::testing {
namespace {

class WriteFault : public ::testing::TestWithParam<FaultScenario> {};

TEST_P(WriteFault, EveryUpdateIsWholeOrAbsentAfterTheNextStart) {
  const FaultScenario& scenario = GetParam();
  const CleanRun clean = RunClean(scenario);
  ASSERT_GE(clean.boundaries.size(), 2u) << "the run changed nothing";
  for (long point = 1; point <= clean.write_points; ++point) {
    SCOPED_TRACE("failed write " + std::to_string(point));
    Harness h;
    scenario.make(h);
    long seen = 0;
    h.platform().files.SetFaultHook([&](FileOperation op, int, long) {
      return IsWritePoint(op) && ++seen == point;
    });
    const SessionResult broken = h.Run(scenario.program, scenario.keys);
    EXPECT_EQ(broken.status, kExitFault) << broken.message;
    // The stopped process's files and locks go with it.
    h.platform().files.CloseAll();
    h.platform().files.SetFaultHook({});
    const bool committed = FileExists(JournalOf(h));
    const std::string report = h.Printed();
    const bool note_left = !ReportNote(h).empty();
    const SessionResult later = h.Run("LGPOST", LeaveAfterRecoveryKeys(h));
    EXPECT_EQ(later.status, kExitOk) << later.message;
    EXPECT_FALSE(JournalLeft(JournalOf(h)));
    EXPECT_EQ(h.LogEvents("recovered").size(), committed ? 1u : 0u);
    ExpectWholeBooks(h, scenario, clean, report);
    ExpectUnprintedReportKept(h, scenario, clean, report, note_left);
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, WriteFault,
                         ::testing::ValuesIn(FaultScenarios()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace books::testing
