// A posting run in the books whose report never printed: the session start
// keeps the report beside the ledger and says so on the recovered run's
// screen, in the words a printer fault gets; a run still being printed by
// another program is left to it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "storage/file_probe.h"
#include "storage/text_file.h"
#include "tests/durability/fault_scenarios.h"

namespace books::testing {
namespace {

const std::string kRunKeys =
    "\r" + LineKeys("010387", "3", "INV1", "100", "5", "CR1", "100") + "E\r";

TEST(UnprintedReport, ARunStoppedAfterItsCommitIsToldAndItsReportKept) {
  Harness h;
  LedgerFiles files(h, 6);
  // Stopped at the first record write once the journal is in place.
  h.platform().files.SetFaultHook([&](FileOperation op, int file, long) {
    return op == FileOperation::kWrite && file == 0 &&
           ProbeFile(JournalOf(h)).kind != FileKind::kMissing;
  });
  EXPECT_EQ(h.Run("LGPOST", kRunKeys).status, kExitFault);
  h.platform().files.CloseAll();
  h.platform().files.SetFaultHook({});
  EXPECT_EQ(h.Printed().find("NOMINAL POSTINGS"), std::string::npos);

  // No key: the start waits at its message.
  const SessionResult later = h.Run("LGPOST", "");
  EXPECT_EQ(later.status, kExitKeysExhausted);
  const std::string screen = h.ScreenText();
  for (const char* words :
       {"Recovered posting run: cut short, now in the files whole.",
        "The run is posted: it is in the books. Do not post it again.",
        "Its report did not print: the program stopped before it was printed.",
        "The report is kept in ", "Press any key to continue"})
    EXPECT_NE(screen.find(words), std::string::npos) << words << "\n" << screen;
  EXPECT_DOUBLE_EQ(files.Account(3).balance, 100);
  EXPECT_EQ(ReportNote(h), "");
  const std::vector<std::string> kept = KeptReports(h);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_NE(kept[0].find(Columns({{1, " 1 "},
                                  {8, "01.03.87"},
                                  {20, " 3 "},
                                  {28, "INV1"},
                                  {36, "    100.00"}})),
            std::string::npos)
      << kept[0];

  // Told once: the start after it has nothing to say.
  EXPECT_EQ(h.Run("LGPOST", "N" + kLeaveSession).status, kExitOk);
  EXPECT_EQ(KeptReports(h).size(), 1u);
}

// A process that has ended, and one that runs (this test's parent).
long GoneProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

struct NoteCase {
  std::string name;
  long (*process)();
  bool told;
};

class ReportNoteOf : public ::testing::TestWithParam<NoteCase> {};

// The note of a run whose program still holds the ledger is its own: that
// program prints the report or keeps it itself. One whose program is gone
// is a report that never printed.
TEST_P(ReportNoteOf, IsKeptOnlyWhenItsProgramIsGone) {
  Harness h;
  LedgerFiles files(h, 6);
  const long process = GetParam().process();
  const std::string note =
      h.Dir().File("NOMACC.UNPRINTED." + std::to_string(process));
  WriteBytes(note, "NOMINAL POSTINGS\n");
  WriteBytes(h.Dir().File("NOMACC.LCK"),
             "LGPOST since 03.01.27 09:00:00, process " +
                 std::to_string(process) + "\n");
  const SessionResult later = h.Run(
      "LGPOST", std::string(GetParam().told ? " " : "") + "N" + kLeaveSession);
  EXPECT_EQ(later.status, kExitOk) << later.message;
  const std::vector<std::string> kept = KeptReports(h);
  EXPECT_EQ(kept, GetParam().told
                      ? std::vector<std::string>{"NOMINAL POSTINGS\n"}
                      : std::vector<std::string>{});
  EXPECT_EQ(FileExists(note), !GetParam().told);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ReportNoteOf,
    ::testing::Values(NoteCase{"Gone", GoneProcess, true},
                      NoteCase{"StillPosting",
                               [] { return static_cast<long>(getppid()); },
                               false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace books::testing
