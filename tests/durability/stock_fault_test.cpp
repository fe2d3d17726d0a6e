// A failed write, and a real kill of the `acct` process, at every write
// point of the stock updates: after a later start STOCK and UNITS hold each
// update whole or not at all, and are sound.
#include <gtest/gtest.h>

#include "tests/durability/processes.h"
#include "tests/durability/stock_scenarios.h"

namespace books::testing {
namespace {

class StockFault : public ::testing::TestWithParam<StockScenario> {};

TEST_P(StockFault, AFailedWriteLeavesEachUpdateWholeOrAbsent) {
  const StockScenario& scenario = GetParam();
  const StockCleanRun clean = RunStockClean(scenario);
  ASSERT_GE(clean.boundaries.size(), 2u) << "the run changed nothing";
  for (long point = 1; point <= clean.write_points; ++point) {
    SCOPED_TRACE("failed write " + std::to_string(point));
    Harness h;
    WriteStockCompanyFor(h, scenario);
    long seen = 0;
    h.platform().files.SetFaultHook([&](FileOperation op, int, long) {
      return IsWritePoint(op) && ++seen == point;
    });
    const SessionResult broken = RunStockSave(h, scenario);
    EXPECT_EQ(broken.status, kExitFault) << broken.message;
    // The stopped process's files and locks go with it.
    h.platform().files.CloseAll();
    h.platform().files.SetFaultHook({});
    ExpectWholeAfterALaterStart(h, scenario, clean);
  }
}

TEST_P(StockFault, AKillLeavesEachUpdateWholeOrAbsent) {
  const StockScenario& scenario = GetParam();
  const StockCleanRun clean = RunStockClean(scenario);
  long kills = 0;
  for (long point = 1;; ++point) {
    SCOPED_TRACE("killed at write " + std::to_string(point));
    Harness h;
    WriteStockCompanyFor(h, scenario);
    const int raw = StartStoppingSave(h, scenario, point);
    if (!Killed(raw)) {
      // Past the run's last write: it ran to its end.
      ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << raw;
      EXPECT_EQ(StoredFile(h, scenario), clean.final_file);
      break;
    }
    ++kills;
    ExpectWholeAfterALaterStart(h, scenario, clean);
    ASSERT_LT(point, 1000) << "the run never ends";
  }
  EXPECT_EQ(kills, clean.write_points);
}

INSTANTIATE_TEST_SUITE_P(Saves, StockFault,
                         ::testing::ValuesIn(StockScenarios()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace books::testing
