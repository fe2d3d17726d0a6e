// Updates held together: nothing reaches the files until the whole is
// committed, a part given up takes back only its own writes, and a whole
// not committed is forgotten when the files are closed.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "storage/file_table.h"
#include "storage/journal.h"
#include "storage/text_file.h"
#include "tests/kit/file_bytes.h"
#include "tests/kit/temp_dir.h"
#include "tests/platform/journal_watch.h"

namespace books::testing {
namespace {

constexpr int kLength = 4;

class HeldUpdatesTest : public ::testing::Test {
 protected:
  HeldUpdatesTest()
      : path(dir.File("RECORDS")), journal(dir.File("RECORDS.JNL")) {
    WriteBytes(path, "AAAABBBBCCCC");
    files.Open(1, path, kLength);
    files.HoldUpdates(journal, "held run", 1);
  }
  std::string Read(long n) {
    files.Read(1, n);
    const std::vector<std::uint8_t>& buffer = files.Buffer(1);
    return std::string(buffer.begin(), buffer.end());
  }
  void Write(long n, const std::string& bytes) {
    files.Buffer(1).assign(bytes.begin(), bytes.end());
    files.Write(1, n);
  }
  void Part(long n, const std::string& bytes, bool commit) {
    files.BeginUpdate(journal, "part");
    Write(n, bytes);
    if (commit)
      files.CommitUpdate();
    else
      files.AbandonUpdate();
  }
  TempDir dir;
  std::string path;
  std::string journal;
  FileTable files;
};

TEST_F(HeldUpdatesTest, PartsReachTheFilesOnlyWithTheWhole) {
  Part(1, "aaaa", true);
  Part(4, "dddd", true);
  EXPECT_TRUE(files.HoldsUpdates());
  EXPECT_EQ(ReadBytes(path), "AAAABBBBCCCC");
  // The run itself reads what it has written, and counts the new record.
  EXPECT_EQ(Read(1), "aaaa");
  EXPECT_EQ(files.RecordCount(1), 4);
  int commits = 0;
  files.SetFaultHook([&](FileOperation op, int file, long) {
    if (op == FileOperation::kWrite && file == 0 && !JournalLeft(journal))
      ++commits;
    return false;
  });
  files.CommitUpdate();
  EXPECT_FALSE(files.InUpdate());
  EXPECT_EQ(ReadBytes(path), "aaaaBBBBCCCCdddd");
  EXPECT_FALSE(JournalLeft(journal));
  // One journal made for the whole: its first write is the only one made
  // with no journal about (the removal of the journal at the end is not
  // made with none).
  EXPECT_EQ(commits, 1);
}

TEST_F(HeldUpdatesTest, APartGivenUpTakesBackOnlyItsOwnWrites) {
  Part(1, "aaaa", true);
  files.BeginUpdate(journal, "part");
  Write(1, "xxxx");
  Write(2, "yyyy");
  EXPECT_TRUE(files.InHeldPart());
  files.AbandonUpdate();
  EXPECT_FALSE(files.InHeldPart());
  EXPECT_TRUE(files.HoldsUpdates());
  EXPECT_EQ(Read(1), "aaaa");
  EXPECT_EQ(Read(2), "BBBB");
  files.CommitUpdate();
  EXPECT_EQ(ReadBytes(path), "aaaaBBBBCCCC");
}

TEST_F(HeldUpdatesTest, TextsAndRemovalsWaitForTheWhole) {
  const std::string work = dir.File("WORK");
  const std::string old = dir.File("OLD");
  WriteBytes(old, "old");
  files.UpdateText(work, "first");
  files.BeginUpdate(journal, "part");
  files.UpdateText(work, "second");
  files.UpdateRemoval(old);
  files.CommitUpdate();
  // Read back by later programs of the run as the whole has it.
  EXPECT_EQ(files.HeldText(work), "second");
  EXPECT_FALSE(FileExists(work));
  EXPECT_EQ(ReadBytes(old), "old");
  files.CommitUpdate();
  EXPECT_FALSE(FileExists(old));
  EXPECT_EQ(ReadBytes(work), "second");
}

// A work file made and removed inside one whole never reaches the folder:
// the commit writes nothing for it, not even a folder sync.
TEST_F(HeldUpdatesTest, ATextRemovedInTheSameWholeIsNeverWritten) {
  const std::string work = dir.File("WORK");
  files.UpdateText(work, "snapshot");
  Part(1, "aaaa", true);
  files.BeginUpdate(journal, "part");
  files.UpdateText(work, "snapshot and more");
  files.CommitUpdate();
  files.BeginUpdate(journal, "part");
  files.UpdateRemoval(work);
  EXPECT_EQ(files.HeldText(work), std::nullopt);
  files.CommitUpdate();
  std::vector<std::string> touched;
  files.Disk().SetAccessHook([&](const FileAccess& access) {
    if (IsWritePoint(access.operation) && access.path != journal)
      touched.push_back(access.path);
    return false;
  });
  files.CommitUpdate();
  EXPECT_EQ(ReadBytes(path), "aaaaBBBBCCCC");
  EXPECT_FALSE(FileExists(work));
  EXPECT_EQ(touched, std::vector<std::string>{});
}

// Removed after it was in the folder, the file goes.
TEST_F(HeldUpdatesTest, ARemovalOfAFileInTheFolderStaysInTheWhole) {
  const std::string work = dir.File("WORK");
  WriteBytes(work, "old run");
  files.UpdateText(work, "new run");
  files.UpdateRemoval(work);
  files.CommitUpdate();
  EXPECT_FALSE(FileExists(work));
}

TEST_F(HeldUpdatesTest, AWholeNotCommittedIsForgottenAtClose) {
  Part(2, "bbbb", true);
  Write(3, "cccc");  // between parts: still held
  files.CloseAll();
  EXPECT_FALSE(files.InUpdate());
  EXPECT_EQ(ReadBytes(path), "AAAABBBBCCCC");
  EXPECT_FALSE(JournalLeft(journal));
  // Another update may start afresh.
  files.Open(1, path, kLength);
  files.BeginUpdate(journal, "next");
  Write(1, "zzzz");
  files.CommitUpdate();
  EXPECT_EQ(ReadBytes(path), "zzzzBBBBCCCC");
}

// A file read ahead while it is held: a record written back as the file
// holds it is left out of the commit; a changed or new one goes in.
TEST_F(HeldUpdatesTest, RecordsWrittenBackUnchangedAreLeftOutOfTheCommit) {
  files.ReadAhead(1);
  Part(1, "AAAA", true);  // as the file holds it
  Part(2, "bbbb", true);
  Part(3, "xxxx", true);
  Part(3, "CCCC", true);  // changed, then put back
  Part(4, "dddd", true);  // beyond the end
  const JournalWatch journaled(files.Disk(), journal);
  files.CommitUpdate();
  EXPECT_EQ(journaled.Records(), (std::vector<long>{2, 4}));
  EXPECT_EQ(ReadBytes(path), "AAAAbbbbCCCCdddd");
  // The copy holds what the file now holds.
  EXPECT_EQ(Read(2), "bbbb");
  EXPECT_EQ(Read(4), "dddd");
  EXPECT_EQ(files.RecordCount(1), 4);
}

// A commit that changes nothing writes nothing, not even a journal.
TEST_F(HeldUpdatesTest, AWholeThatPutsEverythingBackWritesNothing) {
  files.ReadAhead(1);
  Part(1, "zzzz", true);
  Part(1, "AAAA", true);
  int writes = 0;
  files.Disk().SetAccessHook([&](const FileAccess& access) {
    writes += IsWritePoint(access.operation) ? 1 : 0;
    return false;
  });
  files.CommitUpdate();
  EXPECT_EQ(writes, 0);
  EXPECT_FALSE(FileExists(journal));
  EXPECT_EQ(ReadBytes(path), "AAAABBBBCCCC");
}

}  // namespace
}  // namespace books::testing
