// The journal through which an update reaches the files whole: its bytes
// read back only when whole and unspoilt, a commit writes every entry, and
// a start after a stop finishes a committed update and forgets one that
// never reached its commit point.
#include "platform/journal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/file_table.h"
#include "platform/text_file.h"
#include "tests/kit/file_bytes.h"
#include "tests/kit/temp_dir.h"

namespace books::testing {
namespace {

Journal SampleJournal(const TempDir& dir) {
  Journal journal;
  journal.label = "posting run";
  journal.entries.push_back(JournalEntry{
      JournalEntry::Kind::kRecord, dir.File("DATA"), 3, {'x', 'y', 'z', 'w'}});
  journal.entries.push_back(JournalEntry{
      JournalEntry::Kind::kRecord, dir.File("DATA"), 1, {'a', 'b', 'c', 'd'}});
  journal.entries.push_back(JournalEntry{
      JournalEntry::Kind::kText, dir.File("WORK"), 0, {'n', 'e', 'w', '\n'}});
  journal.entries.push_back(
      JournalEntry{JournalEntry::Kind::kRemove, dir.File("GONE"), 0, {}});
  return journal;
}

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

void WriteJournalFile(const std::string& path,
                      const std::vector<std::uint8_t>& bytes) {
  WriteBytes(path, std::string(bytes.begin(), bytes.end()));
}

TEST(JournalFormat, ReadsBackWhatWasWritten) {
  TempDir dir;
  const Journal journal = SampleJournal(dir);
  const JournalDecoded decoded = DecodeJournal(EncodeJournal(journal));
  ASSERT_TRUE(decoded.ok) << decoded.problem;
  EXPECT_EQ(decoded.journal, journal);
  EXPECT_TRUE(DecodeJournal(EncodeJournal(Journal{"empty", {}})).ok);
}

// A journal cut anywhere, or with any byte changed, is refused: a commit
// never acts on part of an update.
TEST(JournalFormat, EveryCutAndEveryChangedByteIsRefused) {
  TempDir dir;
  const std::vector<std::uint8_t> bytes = EncodeJournal(SampleJournal(dir));
  for (std::size_t size = 0; size < bytes.size(); ++size)
    EXPECT_FALSE(DecodeJournal(std::span(bytes).first(size)).ok)
        << "cut to " << size;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    std::vector<std::uint8_t> spoilt = bytes;
    spoilt[at] ^= 0x20;
    EXPECT_FALSE(DecodeJournal(spoilt).ok) << "byte " << at;
  }
  std::vector<std::uint8_t> longer = bytes;
  longer.push_back('\n');
  EXPECT_EQ(DecodeJournal(longer).problem, "bytes follow its end mark");
}

TEST(JournalFormat, HugeCountsAreRefusedWithoutReadingPastTheEnd) {
  std::vector<std::uint8_t> bytes = Bytes("BOOKS JOURNAL 1\n");
  for (std::uint8_t b : {0, 0, 0xff, 0xff, 0xff, 0xff}) bytes.push_back(b);
  bytes.resize(bytes.size() + 8, 0);
  EXPECT_EQ(DecodeJournal(bytes).problem, "it ends inside its entries");
}

class JournalFiles : public ::testing::Test {
 protected:
  JournalFiles() {
    WriteBytes(dir.File("DATA"), "1111222233334444");
    WriteBytes(dir.File("WORK"), "old\n");
    WriteBytes(dir.File("GONE"), "bye\n");
  }
  std::string JournalPath() const { return dir.File("NOMACC.JNL"); }
  void ExpectUntouched() const {
    EXPECT_EQ(ReadBytes(dir.File("DATA")), "1111222233334444");
    EXPECT_EQ(ReadBytes(dir.File("WORK")), "old\n");
    EXPECT_EQ(ReadBytes(dir.File("GONE")), "bye\n");
  }
  void ExpectUpdated() const {
    EXPECT_EQ(ReadBytes(dir.File("DATA")), "abcd2222xyzw4444");
    EXPECT_EQ(ReadBytes(dir.File("WORK")), "new\n");
    EXPECT_FALSE(FileExists(dir.File("GONE")));
  }
  TempDir dir;
};

TEST_F(JournalFiles, CommitWritesEveryEntryAndLeavesNoJournal) {
  CommitJournal(JournalPath(), SampleJournal(dir));
  ExpectUpdated();
  EXPECT_EQ(ReadBytes(JournalPath()), "");
  EXPECT_EQ(FinishUnfinishedUpdate(JournalPath()).outcome,
            Recovery::Outcome::kNothing);
}

// Stopped at each write of the commit: before the journal is in place
// nothing has changed and the next start finds nothing to do; after it
// the next start finishes the update.
TEST_F(JournalFiles, AStopAtAnyWriteOfACommitIsFinishedOrForgotten) {
  long points = 0;
  CommitJournal(dir.File("COUNT.JNL"), Journal{"count", {}}, [&] { ++points; });
  for (int stop = 1;; ++stop) {
    WriteBytes(dir.File("DATA"), "1111222233334444");
    WriteBytes(dir.File("WORK"), "old\n");
    WriteBytes(dir.File("GONE"), "bye\n");
    int seen = 0;
    bool stopped = false;
    try {
      CommitJournal(JournalPath(), SampleJournal(dir), [&] {
        if (++seen == stop) throw FileFault{"stopped"};
      });
    } catch (const FileFault&) {
      stopped = true;
    }
    if (!stopped) break;
    const Recovery recovery = FinishUnfinishedUpdate(JournalPath());
    if (recovery.outcome == Recovery::Outcome::kFinished) {
      EXPECT_EQ(recovery.label, "posting run");
      ExpectUpdated();
    } else {
      EXPECT_EQ(recovery.outcome, Recovery::Outcome::kNothing) << stop;
      ExpectUntouched();
    }
    EXPECT_EQ(ReadBytes(JournalPath()), "") << stop;
    EXPECT_EQ(ReadBytes(PendingJournalPath(JournalPath())), "") << stop;
  }
  EXPECT_GT(points, 0);
}

TEST_F(JournalFiles, ADamagedJournalIsLeftAndNothingIsWritten) {
  std::vector<std::uint8_t> bytes = EncodeJournal(SampleJournal(dir));
  bytes[bytes.size() / 2] ^= 1;
  WriteJournalFile(JournalPath(), bytes);
  const Recovery recovery = FinishUnfinishedUpdate(JournalPath());
  EXPECT_EQ(recovery.outcome, Recovery::Outcome::kDamaged);
  EXPECT_FALSE(recovery.problem.empty());
  ExpectUntouched();
  EXPECT_EQ(ReadBytes(JournalPath()).size(), bytes.size());
}

TEST_F(JournalFiles, APlantedLinkAtThePendingNameIsNotFollowed) {
  WriteBytes(dir.File("TARGET"), "keep");
  ASSERT_EQ(::symlink(dir.File("TARGET").c_str(),
                      PendingJournalPath(JournalPath()).c_str()),
            0);
  CommitJournal(JournalPath(), SampleJournal(dir));
  ExpectUpdated();
  EXPECT_EQ(ReadBytes(dir.File("TARGET")), "keep");
}

}  // namespace
}  // namespace books::testing
