// The journal through which an update reaches the files whole: its bytes
// read back only when whole and unspoilt, a commit writes every entry, and
// a start after a stop finishes a committed update and forgets one that
// never reached its commit point.
#include "storage/journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "storage/file_table.h"
#include "storage/text_file.h"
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
  const Outcome<Journal> decoded = DecodeJournal(EncodeJournal(journal));
  ASSERT_TRUE(decoded.ok()) << decoded.reason();
  EXPECT_EQ(decoded.value(), journal);
  EXPECT_TRUE(DecodeJournal(EncodeJournal(Journal{"empty", {}})).ok());
}

// A journal cut anywhere, or with any byte changed, is refused: a commit
// never acts on part of an update.
TEST(JournalFormat, EveryCutAndEveryChangedByteIsRefused) {
  TempDir dir;
  const std::vector<std::uint8_t> bytes = EncodeJournal(SampleJournal(dir));
  for (std::size_t size = 0; size < bytes.size(); ++size)
    EXPECT_FALSE(DecodeJournal(std::span(bytes).first(size)).ok())
        << "cut to " << size;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    std::vector<std::uint8_t> spoilt = bytes;
    spoilt[at] ^= 0x20;
    EXPECT_FALSE(DecodeJournal(spoilt).ok()) << "byte " << at;
  }
  std::vector<std::uint8_t> longer = bytes;
  longer.push_back('\n');
  EXPECT_EQ(DecodeJournal(longer).reason(), "bytes follow its end mark");
}

TEST(JournalFormat, HugeCountsAreRefusedWithoutReadingPastTheEnd) {
  std::vector<std::uint8_t> bytes = Bytes("BOOKS JOURNAL 1\n");
  for (std::uint8_t b : {0, 0, 0xff, 0xff, 0xff, 0xff}) bytes.push_back(b);
  bytes.resize(bytes.size() + 8, 0);
  EXPECT_EQ(DecodeJournal(bytes).reason(), "it ends inside its entries");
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

// Records of one file that follow each other by number reach the file in
// one write, between two write points; any other order is still written
// whole, in more pieces. A commit and a recovery write alike.
TEST(JournalRuns, AdjacentRecordsOfAFileAreWrittenTogether) {
  struct Case {
    std::string name;
    std::vector<std::pair<std::string, long>> records;  // file, number
    int writes;  // the changes the data files see, one a write
  };
  std::vector<std::pair<std::string, long>> long_run;
  for (long r = 1; r <= 1500; ++r) long_run.emplace_back("A", r);
  const Case cases[] = {
      {"in order", {{"A", 1}, {"A", 2}, {"A", 3}}, 1},
      {"a gap", {{"A", 1}, {"A", 2}, {"A", 4}}, 2},
      {"out of order", {{"A", 3}, {"A", 1}, {"A", 2}}, 2},
      {"two files", {{"A", 1}, {"A", 2}, {"B", 3}, {"B", 4}}, 2},
      {"files in turn", {{"A", 1}, {"B", 2}, {"A", 2}}, 3},
      {"more than one call takes", long_run, 2},
  };
  for (const Case& c : cases) {
    for (const bool recovered : {false, true}) {
      SCOPED_TRACE(c.name + (recovered ? ", recovered" : ", committed"));
      TempDir dir;
      const std::string old_bytes(1500 * 4, '.');
      WriteBytes(dir.File("A"), old_bytes);
      WriteBytes(dir.File("B"), old_bytes);
      Journal journal{"posting run", {}};
      std::string expect_a = old_bytes, expect_b = old_bytes;
      for (const auto& [file, number] : c.records) {
        const std::string image = file + std::to_string(number % 1000);
        const std::string record = (image + "####").substr(0, 4);
        journal.entries.push_back(JournalEntry{JournalEntry::Kind::kRecord,
                                               dir.File(file), number,
                                               Bytes(record)});
        (file == "A" ? expect_a : expect_b)
            .replace(static_cast<std::size_t>(number - 1) * 4, 4, record);
      }
      // What the data files hold at every write point.
      std::vector<std::string> seen;
      const WritePoint look = [&] {
        seen.push_back(ReadBytes(dir.File("A")) + ReadBytes(dir.File("B")));
      };
      const std::string journal_path = dir.File("NOMACC.JNL");
      if (recovered) {
        WriteJournalFile(journal_path, EncodeJournal(journal));
        EXPECT_EQ(FinishUnfinishedUpdate(journal_path, look).outcome,
                  Recovery::Outcome::kFinished);
      } else {
        CommitJournal(journal_path, journal, look);
      }
      look();
      int writes = 0;
      for (std::size_t i = 1; i < seen.size(); ++i)
        if (seen[i] != seen[i - 1]) ++writes;
      EXPECT_EQ(writes, c.writes);
      EXPECT_EQ(ReadBytes(dir.File("A")), expect_a);
      EXPECT_EQ(ReadBytes(dir.File("B")), expect_b);
      EXPECT_FALSE(JournalLeft(journal_path));
    }
  }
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

// A folder copied while a committed update waits in its journal is
// finished in the copy, and the folder it came from is left alone: the
// journal names its files relative to itself. One written with whole paths
// (as journals were before) is refused where it does not lie beside them.
TEST(JournalPlace, AJournalIsFinishedInTheFolderItLiesIn) {
  for (const bool whole_paths : {false, true}) {
    SCOPED_TRACE(whole_paths ? "whole paths" : "relative names");
    TempDir from;
    TempDir to;
    const std::string old_data = "1111222233334444";
    WriteBytes(from.File("DATA"), old_data);
    const Journal journal{"posting run",
                          {JournalEntry{JournalEntry::Kind::kRecord,
                                        from.File("DATA"), 2, Bytes("abcd")}}};
    const std::string journal_path = from.File("NOMACC.JNL");
    if (whole_paths) {
      WriteJournalFile(journal_path, EncodeJournal(journal));
    } else {
      // Stopped at the first write point after the commit point.
      EXPECT_THROW(CommitJournal(journal_path, journal,
                                 [&] {
                                   if (FileExists(journal_path))
                                     throw FileFault{"stopped"};
                                 }),
                   FileFault);
    }
    for (const char* name : {"DATA", "NOMACC.JNL"})
      WriteBytes(to.File(name), ReadBytes(from.File(name)));
    const Recovery recovery = FinishUnfinishedUpdate(to.File("NOMACC.JNL"));
    EXPECT_EQ(ReadBytes(from.File("DATA")), old_data);
    if (whole_paths) {
      EXPECT_EQ(recovery.outcome, Recovery::Outcome::kDamaged);
      EXPECT_NE(recovery.problem.find(from.File("DATA") + ", which is not "
                                                          "beside it"),
                std::string::npos)
          << recovery.problem;
      EXPECT_EQ(ReadBytes(to.File("DATA")), old_data);
      EXPECT_TRUE(JournalLeft(to.File("NOMACC.JNL")));
    } else {
      EXPECT_EQ(recovery.outcome, Recovery::Outcome::kFinished);
      EXPECT_EQ(ReadBytes(to.File("DATA")), "1111abcd33334444");
      EXPECT_FALSE(JournalLeft(to.File("NOMACC.JNL")));
    }
  }
}

// A FIFO at the journal's name is refused at once, never waited on.
TEST_F(JournalFiles, AFifoAtTheJournalsNameIsRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo(JournalPath().c_str(), 0600), 0);
  const Recovery recovery = FinishUnfinishedUpdate(JournalPath());
  EXPECT_EQ(recovery.outcome, Recovery::Outcome::kDamaged);
  EXPECT_EQ(recovery.problem, "it is not a regular file");
  ExpectUntouched();
}

}  // namespace
}  // namespace books::testing
