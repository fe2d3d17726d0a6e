// The model of the disk under a power cut, and the journal on it: what a
// cut keeps of the changes not synced, that a commit or a recovery cut at
// any change leaves a state the next start finishes or forgets, and the
// order in which a commit makes its changes durable.
#include "storage/crash_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "storage/file_system.h"
#include "storage/journal.h"
#include "storage/text_file.h"
#include "tests/kit/file_bytes.h"
#include "tests/kit/temp_dir.h"

namespace books::testing {
namespace {

using Kind = CrashModel::Change::Kind;

// What the folder holds: name -> bytes.
using Folder = std::map<std::string, std::string>;

Folder Contents(const TempDir& dir) {
  Folder folder;
  std::vector<std::string> names;
  RealFiles().ListFolder(dir.Path(), names);
  for (const std::string& name : names)
    folder[name] = ReadBytes(dir.File(name));
  return folder;
}

// Raised by a cut to stop the code under test where the power went.
struct PowerGone {};

TEST(CrashModelTest, ACutKeepsWhatWasSyncedAndAnyFirstPartOfTheRest) {
  struct Case {
    std::string name;
    std::function<void(FileSystem&, const TempDir&)> changes;
    std::size_t kept;
    bool torn;
    Folder after;
  };
  const auto write = [](const std::string& name, long record,
                        const std::string& bytes, bool sync) {
    return [=](FileSystem& disk, const TempDir& dir) {
      RecordFile file = disk.OpenRecordFile(dir.File(name), 4, 1);
      disk.WriteRecord(file, record, {bytes.begin(), bytes.end()});
      if (sync) disk.SyncRecordFile(file);
      disk.CloseRecordFile(file);
    };
  };
  const auto both = [](auto first, auto second) {
    return [=](FileSystem& disk, const TempDir& dir) {
      first(disk, dir);
      second(disk, dir);
    };
  };
  const Case cases[] = {
      {"an unsynced write is lost",
       write("OLD", 2, "bbbb", false),
       0,
       false,
       {{"OLD", "aaaa"}}},
      {"or kept",
       write("OLD", 2, "bbbb", false),
       1,
       false,
       {{"OLD", "aaaabbbb"}}},
      {"or torn", write("OLD", 1, "bbbb", false), 1, true, {{"OLD", "bbaa"}}},
      {"a synced write stays",
       write("OLD", 1, "bbbb", true),
       0,
       false,
       {{"OLD", "bbbb"}}},
      {"writes are kept in order",
       both(write("OLD", 1, "bbbb", false), write("OLD", 1, "cccc", false)),
       1,
       false,
       {{"OLD", "bbbb"}}},
      {"a new file synced lasts only with its folder",
       write("NEW", 1, "nnnn", true),
       0,
       false,
       {{"OLD", "aaaa"}}},
      {"its name kept, its bytes lost",
       write("NEW", 1, "nnnn", false),
       1,
       false,
       {{"OLD", "aaaa"}, {"NEW", ""}}},
      {"a replacement whole, with its folder synced",
       [](FileSystem& disk, const TempDir& dir) {
         disk.ReplaceWhole(dir.File("OLD"), "zz");
       },
       0,
       false,
       {{"OLD", "zz"}}},
      {"a removal not synced comes back",
       [](FileSystem& disk, const TempDir& dir) {
         disk.Remove(dir.File("OLD"));
       },
       0,
       false,
       {{"OLD", "aaaa"}}},
      {"a removal synced lasts",
       [](FileSystem& disk, const TempDir& dir) {
         disk.Remove(dir.File("OLD"));
         disk.SyncFolderOf(dir.File("OLD"));
       },
       0,
       false,
       {}},
      {"a rename not synced goes back",
       [](FileSystem& disk, const TempDir& dir) {
         disk.Rename(dir.File("OLD"), dir.File("MOVED"));
       },
       0,
       false,
       {{"OLD", "aaaa"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteBytes(dir.File("OLD"), "aaaa");
    CrashModel model(RealFiles(), {dir.Path()});
    FileSystem disk(model);
    c.changes(disk, dir);
    model.CutPower(c.kept, c.torn);
    EXPECT_EQ(Contents(dir), c.after);
  }
}

class JournalPowerCut : public ::testing::Test {
 protected:
  JournalPowerCut() {
    journal.label = "posting run";
    journal.entries = {
        {JournalEntry::Kind::kRecord, dir.File("DATA"), 2, Bytes("bbbb")},
        {JournalEntry::Kind::kRecord, dir.File("DATA"), 3, Bytes("cccc")},
        {JournalEntry::Kind::kRecord, dir.File("MORE"), 1, Bytes("mmmm")},
        {JournalEntry::Kind::kText, dir.File("WORK"), 0, Bytes("new\n")},
        {JournalEntry::Kind::kRemove, dir.File("GONE"), 0, {}}};
  }
  static std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
  }
  void MakeOld() {
    for (const auto& [name, bytes] : old_books)
      WriteBytes(dir.File(name), bytes);
  }
  std::string JournalPath() const { return dir.File("NOMACC.JNL"); }
  // The books alone, without the journal's files.
  Folder Books() const {
    Folder folder = Contents(dir);
    folder.erase("NOMACC.JNL");
    folder.erase("NOMACC.JNL.new");
    return folder;
  }
  // Runs `work` on a model of the disk, cutting the power before change
  // `cut` (keeping `kept` of what was not synced); false when `work` made
  // fewer changes and ended, and the power was cut just after.
  // A `kept` of kOutOfOrder + n keeps unsynced change n alone.
  bool RunCut(const std::function<void(FileSystem&)>& work, long cut,
              std::size_t kept, bool torn) {
    CrashModel model(RealFiles(), {dir.Path()});
    model.BeforeEveryChange([&](long change) {
      if (change != cut) return;
      if (kept >= kOutOfOrder)
        model.CutPowerOutOfOrder(kept - kOutOfOrder);
      else
        model.CutPower(std::min(kept, model.Unsynced()), torn);
      throw PowerGone{};
    });
    FileSystem disk(model);
    try {
      work(disk);
    } catch (const PowerGone&) {
      return true;
    }
    if (kept >= kOutOfOrder)
      model.CutPowerOutOfOrder(kept - kOutOfOrder);
    else
      model.CutPower(std::min(kept, model.Unsynced()), torn);
    return false;
  }

  // What a cut keeps of the changes not synced: none, the first, the
  // first two with the second torn, all, all with the last torn.
  // And, out of order, only the second, third or fourth unsynced change.
  static constexpr std::size_t kOutOfOrder = 1 << 20;
  static constexpr std::pair<std::size_t, bool> kKeeps[] = {
      {0, false},
      {1, false},
      {2, true},
      {1000, false},
      {1000, true},
      {kOutOfOrder + 1, false},
      {kOutOfOrder + 2, false},
      {kOutOfOrder + 3, false}};

  TempDir dir;
  Journal journal;
  const Folder old_books = {{"DATA", "aaaaaaaaaaaa"},
                            {"MORE", "1111"},
                            {"WORK", "old\n"},
                            {"GONE", "bye\n"}};
  const Folder new_books = {
      {"DATA", "aaaabbbbcccc"}, {"MORE", "mmmm"}, {"WORK", "new\n"}};
};

// Whatever a cut keeps, at whatever change of the commit, the next start
// finds the old books or the new ones whole, and finishes what the journal
// holds.
TEST_F(JournalPowerCut, ACommitCutAnywhereIsFinishedOrForgotten) {
  long cuts = 0;
  for (long cut = 1;; ++cut) {
    bool reached = false;
    for (const auto& [kept, torn] : kKeeps) {
      SCOPED_TRACE("cut at change " + std::to_string(cut) + " keeping " +
                   std::to_string(kept) + (torn ? ", torn" : ""));
      MakeOld();
      reached = RunCut(
          [&](FileSystem& disk) {
            CommitJournal(disk, JournalPath(), journal);
          },
          cut, kept, torn);
      ++cuts;
      const Recovery recovery = FinishUnfinishedUpdate(JournalPath());
      if (!reached) {
        // A commit that returned is in the books, and not told again.
        EXPECT_EQ(recovery.outcome, Recovery::Outcome::kNothing);
        EXPECT_EQ(Books(), new_books);
        continue;
      }
      ASSERT_NE(recovery.outcome, Recovery::Outcome::kDamaged)
          << recovery.problem;
      // The old books, or the new ones: finished now, or by the commit
      // itself before the power went.
      const Folder books = Books();
      if (recovery.outcome == Recovery::Outcome::kFinished)
        EXPECT_EQ(books, new_books);
      else
        EXPECT_TRUE(books == old_books || books == new_books);
      EXPECT_FALSE(JournalLeft(JournalPath()));
    }
    if (!reached) break;
  }
  EXPECT_GT(cuts, 10);
}

// A start that finishes a committed update may itself be cut short at any
// change: the journal stays until every file holds it, so the start after
// finishes the update all the same.
TEST_F(JournalPowerCut, ARecoveryCutAnywhereIsFinishedByTheNextStart) {
  long cuts = 0;
  for (long cut = 1;; ++cut) {
    bool reached = false;
    for (const auto& [kept, torn] : kKeeps) {
      SCOPED_TRACE("recovery cut at change " + std::to_string(cut) +
                   " keeping " + std::to_string(kept) + (torn ? ", torn" : ""));
      MakeOld();
      const std::vector<std::uint8_t> bytes = EncodeJournal(journal);
      WriteBytes(JournalPath(), std::string(bytes.begin(), bytes.end()));
      reached = RunCut(
          [&](FileSystem& disk) {
            FinishUnfinishedUpdate(disk, JournalPath());
          },
          cut, kept, torn);
      ++cuts;
      // The next start finishes what is left; after a recovery that
      // returned nothing is.
      const Recovery next = FinishUnfinishedUpdate(JournalPath());
      if (!reached) {
        EXPECT_EQ(next.outcome, Recovery::Outcome::kNothing);
      }
      EXPECT_EQ(Books(), new_books);
      EXPECT_FALSE(JournalLeft(JournalPath()));
    }
    if (!reached) break;
  }
  EXPECT_GT(cuts, 10);
}

// The order that makes a commit whole: the journal's bytes are durable
// before its name is, its name before any data file is touched, and every
// data file synced before the journal goes.
TEST_F(JournalPowerCut, ACommitMakesEachStepDurableBeforeTheNext) {
  MakeOld();
  CrashModel model(RealFiles(), {dir.Path()});
  FileSystem disk(model);
  CommitJournal(disk, JournalPath(), journal);
  const std::vector<CrashModel::Change>& history = model.History();
  const auto first = [&](Kind kind, const std::string& path) {
    for (std::size_t i = 0; i < history.size(); ++i)
      if (history[i].kind == kind && history[i].path == path) return long(i);
    ADD_FAILURE() << "no change of " << path;
    return -1L;
  };
  const auto last = [&](Kind kind, const std::string& path) {
    for (std::size_t i = history.size(); i-- > 0;)
      if (history[i].kind == kind && history[i].path == path) return long(i);
    ADD_FAILURE() << "no change of " << path;
    return -1L;
  };
  const std::string pending = PendingJournalPath(JournalPath());
  const long renamed = first(Kind::kRename, JournalPath());
  EXPECT_LT(last(Kind::kWrite, pending), first(Kind::kSync, pending));
  EXPECT_LT(first(Kind::kSync, pending), renamed);
  const long named = first(Kind::kSyncFolder, dir.Path());
  EXPECT_LT(renamed, named);
  for (const char* data : {"DATA", "MORE"}) {
    EXPECT_LT(named, first(Kind::kWrite, dir.File(data))) << data;
    EXPECT_LT(last(Kind::kWrite, dir.File(data)),
              first(Kind::kSync, dir.File(data)))
        << data;
    EXPECT_LT(first(Kind::kSync, dir.File(data)),
              first(Kind::kRemove, JournalPath()))
        << data;
  }
  EXPECT_LT(named, first(Kind::kRename, dir.File("WORK")));
  EXPECT_LT(first(Kind::kRemove, dir.File("GONE")),
            first(Kind::kRemove, JournalPath()));
  // And the removal of the journal is made durable too.
  EXPECT_LT(first(Kind::kRemove, JournalPath()),
            last(Kind::kSyncFolder, dir.Path()));
  EXPECT_EQ(model.Unsynced(), 0u);
}

}  // namespace
}  // namespace books::testing
