// An export stopped at any step of writing its output file, by a failing
// disk or by a kill, leaves the file as it was and the books untouched; the
// next export then writes it whole.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "export/books_export.h"
#include "library/reading_hold.h"
#include "nominal/ledger.h"
#include "startup/session_file.h"
#include "storage/file_table.h"
#include "tests/export/export_fixture.h"

namespace books::testing {
namespace {

bool IsOutputStep(FileOperation operation) {
  return operation == FileOperation::kWriteText ||
         operation == FileOperation::kSync ||
         operation == FileOperation::kRename;
}

class ExportFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto file = ReadSessionFile(books.SessionFile());
    ASSERT_TRUE(file.ok()) << file.reason();
    session = file.value().session;
    request.output = target;
    request.session_file = books.SessionFile();
    WriteBytes(target, kOld);
  }

  // Runs the export with the output's step `step` (from 1) failed, or
  // killed when `kill` is set; returns the status.
  int ExportStoppedAt(int step, bool kill) {
    FileSystem disk;
    int seen = 0;
    disk.SetAccessHook([&](const FileAccess& access) {
      if (!IsOutputStep(access.operation) || ++seen != step) return false;
      if (kill) _exit(9);
      return true;
    });
    std::ostringstream out;
    std::ostringstream err;
    return ExportBooks(disk, session, request, out, err);
  }

  // The whole export as it should be.
  std::string Whole() {
    FileSystem disk;
    ExportRequest to_stdout = request;
    to_stdout.output.reset();
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(ExportBooks(disk, session, to_stdout, out, err), 0);
    return out.str();
  }

  static constexpr char kOld[] = "the export before\n";
  DemoBooks books;
  SessionContext session;
  ExportRequest request;
  const std::string target = books.Scratch().File("books.journal");
};

TEST_F(ExportFaultTest, AFailedStepLeavesTheOldFileAndNothingBeside) {
  const auto before = books.Content();
  for (int step = 1; step <= 3; ++step) {
    EXPECT_EQ(ExportStoppedAt(step, false), 5) << "step " << step;
    EXPECT_EQ(Slurp(target), kOld) << "step " << step;
    EXPECT_FALSE(std::filesystem::exists(target + ".new")) << "step " << step;
  }
  EXPECT_EQ(ExportStoppedAt(4, false), 0) << "an export has three steps";
  EXPECT_EQ(Slurp(target), Whole());
  EXPECT_EQ(books.Content(), before);
}

TEST_F(ExportFaultTest, AKillAtAnyStepLeavesTheOldFileAndTheNextExportMends) {
  const auto before = books.Content();
  for (int step = 1; step <= 3; ++step) {
    WriteBytes(target, kOld);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(ExportStoppedAt(step, true) == 0 ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 9) << "step " << step;
    EXPECT_EQ(Slurp(target), kOld) << "step " << step;

    EXPECT_EQ(ExportStoppedAt(0, false), 0) << "step " << step;
    EXPECT_EQ(Slurp(target), Whole()) << "step " << step;
    EXPECT_FALSE(std::filesystem::exists(target + ".new"));
  }
  EXPECT_EQ(books.Content(), before);
}

// The ledger is read only between other programs' writes: a program in
// the middle of its commit keeps the export waiting, and one that stays
// there longer than the patience makes it give up, naming who has the
// ledger and writing nothing; once the writer is done the export runs.
TEST_F(ExportFaultTest, AWriterKeepsTheExportOutAndIsNamed) {
  const auto before = books.Content();
  const std::string ledger = session.nominal_path + session.account_file_name;
  FileTable writer;
  writer.Open(1, ledger, kAccountRecordLength);
  ASSERT_TRUE(writer.Lock(1, kUseRange, LockKind::kShared, kLockPatience));
  writer.NoteHolder(1, "LGPOST");
  ASSERT_TRUE(writer.Lock(1, kWriteRange, LockKind::kAlone, kLockPatience));
  const auto note = books.Content();

  request.lock_patience = std::chrono::milliseconds(200);
  FileSystem disk;
  std::ostringstream out;
  std::ostringstream err;
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(ExportBooks(disk, session, request, out, err), kExitFilesBusy);
  EXPECT_GE(std::chrono::steady_clock::now() - started, request.lock_patience);
  EXPECT_EQ(err.str().rfind("acct: " + ledger +
                                " is being written by another program and "
                                "could not be read whole within 0.2 seconds; "
                                "nothing has been exported (the file is in "
                                "use by LGPOST since ",
                            0),
            0u)
      << err.str();
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(Slurp(target), kOld);
  EXPECT_EQ(books.Content(), note);

  writer.Close(1);
  EXPECT_EQ(ExportStoppedAt(0, false), 0);
  EXPECT_EQ(Slurp(target), Whole());
  EXPECT_EQ(books.Content(), before);
}

}  // namespace
}  // namespace books::testing
