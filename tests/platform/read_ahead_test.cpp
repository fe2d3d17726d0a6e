// A file read ahead into memory reads exactly as it does from the disk, and
// its own writes show in later reads.
#include <gtest/gtest.h>

#include <chrono>
#include <span>
#include <string>
#include <vector>

#include "storage/file_lock.h"
#include "storage/file_table.h"
#include "storage/journal.h"
#include "storage/text_file.h"
#include "tests/kit/file_bytes.h"
#include "tests/kit/temp_dir.h"
#include "tests/platform/journal_watch.h"

namespace books::testing {
namespace {

constexpr int kLength = 4;

class ReadAheadTest : public ::testing::Test {
 protected:
  ReadAheadTest() : path(dir.File("RECORDS")) {
    // Three whole records and a partial fourth.
    WriteBytes(path, "AAAABBBBCCCCDD");
    files.Open(1, path, kLength);
  }
  std::string Read(long n) {
    found = files.Read(1, n);
    const std::vector<std::uint8_t>& buffer = files.Buffer(1);
    return std::string(buffer.begin(), buffer.end());
  }
  void Write(long n, const std::string& bytes) {
    files.Buffer(1).assign(bytes.begin(), bytes.end());
    files.Write(1, n);
  }
  TempDir dir;
  std::string path;
  FileTable files;
  bool found = false;
};

TEST_F(ReadAheadTest, RecordsReadAsFromTheDisk) {
  files.ReadAhead(1);
  WriteBytes(path, "XXXXXXXXXXXXXXXX");  // not seen: the copy is read
  EXPECT_EQ(Read(2), "BBBB");
  EXPECT_TRUE(found);
  EXPECT_EQ(Read(1), "AAAA");
  // The partial record and those beyond the end read blank, not found.
  EXPECT_EQ(Read(4), std::string(4, '\0'));
  EXPECT_FALSE(found);
  EXPECT_EQ(Read(9), std::string(4, '\0'));
  EXPECT_FALSE(found);
  EXPECT_EQ(files.ReadCount(), 4);
}

TEST_F(ReadAheadTest, WritesReachTheDiskAndLaterReads) {
  files.ReadAhead(1);
  Write(2, "bbbb");
  Write(6, "ffff");  // beyond the end: records 4 and 5 read blank
  EXPECT_EQ(Read(2), "bbbb");
  EXPECT_EQ(Read(6), "ffff");
  EXPECT_TRUE(found);
  EXPECT_EQ(Read(5), std::string(4, '\0'));
  EXPECT_TRUE(found);
  EXPECT_EQ(ReadBytes(path), "AAAAbbbbCCCCDD" + std::string(6, '\0') + "ffff");
  // Closed and opened again, the file reads from the disk as before.
  files.Open(1, path, kLength);
  EXPECT_EQ(Read(2), "bbbb");
  EXPECT_EQ(Read(4), std::string("DD") + std::string(2, '\0'));
}

TEST_F(ReadAheadTest, OnceForgottenReadsComeFromTheFileAgain) {
  files.ReadAhead(1);
  Write(1, "aaaa");
  // Another program's change, made after the copy was taken.
  WriteBytes(path, "aaaaXXXXCCCC");
  EXPECT_EQ(Read(2), "BBBB");
  files.ForgetReadAhead(1);
  EXPECT_EQ(Read(2), "XXXX");
  EXPECT_EQ(Read(1), "aaaa");
}

// A copy taken while the file is held alone is true only as long as the
// hold: giving the use byte up gives the copy up with it.
TEST_F(ReadAheadTest, GivingTheFileUpForgetsTheCopy) {
  ASSERT_TRUE(
      files.Lock(1, kUseRange, LockKind::kAlone, std::chrono::milliseconds(0)));
  files.ReadAhead(1);
  files.Unlock(1, kUseRange);
  // Another program's change, made once it could have the file.
  WriteBytes(path, "AAAAXXXXCCCC");
  EXPECT_EQ(Read(2), "XXXX");
}

// A commit leaves out what the copy shows the file holds already, and the
// copy follows what the commit wrote.
TEST_F(ReadAheadTest, ACommitWritesOnlyWhatDiffersFromTheCopy) {
  files.ReadAhead(1);
  const std::string journal = dir.File("RECORDS.JNL");
  files.BeginUpdate(journal, "test");
  Write(1, "AAAA");
  Write(3, "cccc");
  const JournalWatch journaled(files.Disk(), journal);
  files.CommitUpdate();
  EXPECT_EQ(journaled.Records(), std::vector<long>{3});
  EXPECT_EQ(ReadBytes(path), "AAAABBBBccccDD");
  EXPECT_EQ(Read(3), "cccc");
}

TEST_F(ReadAheadTest, FaultHookStillSeesEveryRead) {
  files.ReadAhead(1);
  files.SetFaultHook([](FileOperation op, int, long record) {
    return op == FileOperation::kRead && record == 3;
  });
  EXPECT_EQ(Read(2), "BBBB");
  EXPECT_THROW(Read(3), FileFault);
}

}  // namespace
}  // namespace books::testing
