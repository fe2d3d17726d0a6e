// A real kill of the `acct` process at every write point of the same runs:
// the child is started on the company with its keys and stops itself with
// SIGKILL at its N-th write; a later start finishes or forgets what the
// killed run left, and the ledger holds each update whole or not at all.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "books/unprinted_report.h"
#include "storage/text_file.h"
#include "tests/durability/fault_scenarios.h"
#include "tests/durability/processes.h"

namespace books::testing {
namespace {

class Kill : public ::testing::TestWithParam<FaultScenario> {};

TEST_P(Kill, EveryUpdateIsWholeOrAbsentAfterTheNextStart) {
  const FaultScenario& scenario = GetParam();
  const CleanRun clean = RunClean(scenario);
  long kills = 0;
  long told = 0;           // starts that kept a report that never printed
  long told_on_paper = 0;  // of them, the report on paper all the same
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
    const std::string printed = ReadBytes(h.Dir().File("printer.txt"));
    const bool note_left = !ReportNote(h).empty();
    const SessionResult later = h.Run("LGPOST", LeaveAfterRecoveryKeys(h));
    EXPECT_EQ(later.status, kExitOk) << later.message;
    EXPECT_FALSE(JournalLeft(JournalOf(h)));
    EXPECT_EQ(h.LogEvents("recovered").size(), committed ? 1u : 0u);
    ExpectWholeBooks(h, scenario, clean, printed);
    ExpectUnprintedReportKept(h, scenario, clean, printed, note_left);
    if (!KeptReports(h).empty()) {
      ++told;
      if (printed.find("NOMINAL POSTINGS") != std::string::npos)
        ++told_on_paper;
    }
    ASSERT_LT(point, 5000) << "the run never ends";
  }
  EXPECT_EQ(kills, clean.write_points);
  // Only the kill at the removal of the note itself comes after the paper
  // but before the record of it.
  EXPECT_LE(told_on_paper, 1);
  RecordProperty("kill_points", static_cast<int>(kills));
  RecordProperty("unprinted_reports_told", static_cast<int>(told));
}

// Every file of the company's folder, to put back as a killed run left it.
using FolderBytes = std::map<std::string, std::string>;

FolderBytes TakeFolder(const Harness& h) {
  FolderBytes folder;
  std::vector<std::string> names;
  RealFiles().ListFolder(h.Dir().Path(), names);
  for (const std::string& name : names)
    folder[name] = ReadBytes(h.Dir().File(name));
  return folder;
}

void PutFolder(const Harness& h, const FolderBytes& folder) {
  std::vector<std::string> names;
  RealFiles().ListFolder(h.Dir().Path(), names);
  for (const std::string& name : names)
    if (!folder.count(name)) DeleteFile(h.Dir().File(name));
  for (const auto& [name, bytes] : folder)
    WriteBytes(h.Dir().File(name), bytes);
}

// A start that finishes a committed update left by a killed run is killed
// in turn at each of its own writes: the start after it still finishes the
// update, so the books hold it whole. Each journal a run commits is taken
// where it is first and last left (at the commit point, and with every
// record written but the journal not yet gone).
TEST_P(Kill, AStartKilledWhileItFinishesAnUpdateLeavesItForTheNext) {
  const FaultScenario& scenario = GetParam();
  const CleanRun clean = RunClean(scenario);
  std::map<std::string, std::pair<long, long>> journals;  // label -> points
  for (long point = 1; point <= clean.write_points; ++point) {
    Harness h;
    scenario.make(h);
    if (!Killed(StartStoppingChild(h, scenario.program, scenario.keys, point)))
      break;
    if (!FileExists(JournalOf(h))) continue;
    auto [it, first] = journals.try_emplace(CommitLabel(h), point, point);
    it->second.second = point;
  }
  ASSERT_FALSE(journals.empty()) << "no kill leaves a committed journal";
  long recoveries_killed = 0;
  for (const auto& [label, points] : journals) {
    for (const long point : {points.first, points.second}) {
      Harness h;
      scenario.make(h);
      ASSERT_TRUE(Killed(
          StartStoppingChild(h, scenario.program, scenario.keys, point)));
      const std::string printed = ReadBytes(h.Dir().File("printer.txt"));
      const FolderBytes left = TakeFolder(h);
      for (long again = 1;; ++again) {
        SCOPED_TRACE(label + ": run killed at write " + std::to_string(point) +
                     ", its recovery at write " + std::to_string(again));
        PutFolder(h, left);
        if (!Killed(
                StartStoppingChild(h, "LGPOST", " N" + kLeaveSession, again)))
          break;
        ++recoveries_killed;
        const SessionResult later = h.Run("LGPOST", LeaveAfterRecoveryKeys(h));
        EXPECT_EQ(later.status, kExitOk) << later.message;
        EXPECT_FALSE(JournalLeft(JournalOf(h)));
        ExpectWholeBooks(h, scenario, clean, printed);
        // The report's note is left by the posting run's own commit; a
        // later update of the run (its narrative) comes after the note went.
        ExpectUnprintedReportKept(h, scenario, clean, printed,
                                  label == kPostingRunLabel);
        const int label_at = static_cast<int>(
            std::find(clean.labels.begin(), clean.labels.end(), label) -
            clean.labels.begin());
        EXPECT_GT(clean.UpdatesIn(Stored(h)), label_at)
            << "the committed " << label << " is lost";
        ASSERT_LT(again, 1000) << "the start never ends";
      }
    }
  }
  EXPECT_GT(recoveries_killed, 0);
}

INSTANTIATE_TEST_SUITE_P(Runs, Kill, ::testing::ValuesIn(FaultScenarios()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace books::testing
