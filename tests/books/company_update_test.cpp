// An update that spans the ledger and the stock file: it holds the files
// in the one lock order, writes one journal for both, and is whole under a
// failed write and a kill at each of its write points, finished by the
// next session start.
#include "books/company_update.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <tuple>

#include "books/company_files.h"
#include "library/file_request.h"
#include "nominal/ledger.h"
#include "startup/check_command.h"
#include "stock/stock_file.h"
#include "storage/crash_model.h"
#include "storage/file_storage.h"
#include "storage/file_table.h"
#include "storage/journal.h"
#include "storage/text_file.h"
#include "tests/durability/stock_scenarios.h"
#include "tests/nominal/ledger_fixture.h"

namespace books::testing {
namespace {

// The account file, the posting file and STOCK, as stored.
using Books = std::tuple<std::string, std::string, std::string>;

// A company with a ledger and a stock file, and the update across both.
class SpanCompany {
 public:
  SpanCompany() : ledger_(h_, 6) { WriteStockCompany(h_); }

  Books Stored() const {
    return {ReadBytes(ledger_.AccountPath()), ReadBytes(ledger_.PostingPath()),
            ReadBytes(h_.Dir().File("STOCK"))};
  }
  std::string LedgerJournal() const { return ledger_.AccountPath() + ".JNL"; }

  // Issues 3 widgets from stock and posts their cost from stock to the
  // cost of sales, as one update asked for with the stock file first.
  void IssueWidgets() {
    Context context(h_.session, h_.platform(), "TEST");
    NominalLedger ledger(context, kChainFiles);
    ledger.OpenAccountFile();
    ledger.OpenPostingFile();
    FileRequest(context, "O", kStockFile, h_.Dir().File("STOCK"),
                kStockRecordLength);
    {
      CompanyUpdate update(context, "stock issue",
                           {StockFilePart(context), LedgerPart(ledger)});
      update.Hold();
      ItemValues widget;
      widget.description = "WIDGET";
      widget.unit_code = 1;
      widget.current_stock = 1;
      FileBuffer(context, kStockFile) = ItemRecord(widget);
      FileRequest(context, "W", kStockFile, "", 0, kFirstItemRecord + 1);
      ledger.PostToAccount(3, 870301, "ISSUE", 12.5);
      ledger.PostToAccount(5, 870301, "ISSUE", -12.5);
      update.Commit();
    }
    h_.platform().files.CloseAll();
  }

  // The next session start (of a stock program, which itself looks only
  // for the stock file's journal): whatever the update left, the books
  // hold it whole or not at all, a finished one is told, and `acct check`
  // is content. True when the update had been committed.
  bool ExpectWholeAfterTheNextStart(const Books& before, const Books& after) {
    const bool committed = FileExists(LedgerJournal());
    if (committed) {
      bool reported = false;
      for (const Finding& finding : CheckBooks(h_.session).findings)
        reported |= finding.Line().find(LedgerJournal()) != std::string::npos;
      EXPECT_TRUE(reported) << "acct check does not report the journal";
    }
    const SessionResult later =
        h_.Run("INITEM", std::string(committed ? " " : "") + LeaveStockItems());
    EXPECT_EQ(later.status, kExitOk) << later.message;
    EXPECT_FALSE(JournalLeft(LedgerJournal()));
    EXPECT_EQ(h_.LogEvents("recovered").size(), committed ? 1u : 0u);
    const Books now = Stored();
    EXPECT_TRUE(now == before || now == after) << "part of the update";
    if (committed) {
      EXPECT_TRUE(now == after);
    }
    EXPECT_TRUE(CheckBooks(h_.session).findings.empty());
    return committed;
  }

  // The journal of the update committed and cut short before it wrote a
  // record, taken away again: the books are as before it, and the journal
  // can be left at any moment as a stopped terminal would leave it.
  std::string CommittedJournal() {
    long after_commit = 0;
    h_.platform().files.SetFaultHook([&](FileOperation op, int, long) {
      return IsWritePoint(op) && FileExists(LedgerJournal()) &&
             ++after_commit == 1;
    });
    EXPECT_THROW(IssueWidgets(), FileFault);
    h_.platform().files.SetFaultHook(nullptr);
    h_.platform().files.CloseAll();
    const std::string journal = ReadBytes(LedgerJournal());
    DeleteFile(LedgerJournal());
    return journal;
  }

  Harness h_;
  LedgerFiles ledger_;
};

// What a clean run leaves, and how many write points it has.
Books CleanRun(long& write_points) {
  SpanCompany clean;
  write_points = 0;
  clean.h_.platform().files.SetFaultHook([&](FileOperation op, int, long) {
    write_points += IsWritePoint(op) ? 1 : 0;
    return false;
  });
  clean.IssueWidgets();
  return clean.Stored();
}

TEST(SpanningUpdate, HoldsTheFilesInTheLockOrderAndWritesOneJournal) {
  SpanCompany t;
  std::vector<int> held;
  std::set<std::string> written;
  t.h_.platform().disk.SetAccessHook([&](const FileAccess& access) {
    // The write byte is reported as record 1 of the lock (the use byte 0).
    if (access.operation == FileOperation::kLock && access.record_number == 1)
      held.push_back(access.file_number);
    if (IsWritePoint(access.operation) && access.file_number == 0)
      written.insert(access.path);
    return false;
  });
  const Books before = t.Stored();
  t.IssueWidgets();
  ASSERT_GE(held.size(), 2u);
  EXPECT_EQ(held[0], kChainFiles.account) << "the ledger comes first";
  EXPECT_EQ(held[1], kStockFile);
  EXPECT_TRUE(written.count(t.LedgerJournal()));
  EXPECT_FALSE(written.count(t.h_.Dir().File("STOCK.JNL")));
  const Books after = t.Stored();
  EXPECT_NE(std::get<0>(after), std::get<0>(before));
  EXPECT_NE(std::get<1>(after), std::get<1>(before));
  EXPECT_NE(std::get<2>(after), std::get<2>(before));
  EXPECT_FALSE(FileExists(t.LedgerJournal()));
}

TEST(SpanningUpdate, AFailedWriteLeavesItWholeOrAbsent) {
  long write_points = 0;
  const Books after = CleanRun(write_points);
  std::set<bool> committed;
  for (long fail = 1; fail <= write_points; ++fail) {
    SCOPED_TRACE("failed at write " + std::to_string(fail));
    SpanCompany t;
    const Books before = t.Stored();
    long seen = 0;
    t.h_.platform().files.SetFaultHook([&](FileOperation op, int, long) {
      return IsWritePoint(op) && ++seen == fail;
    });
    EXPECT_THROW(t.IssueWidgets(), FileFault);
    t.h_.platform().files.SetFaultHook(nullptr);
    t.h_.platform().files.CloseAll();
    committed.insert(t.ExpectWholeAfterTheNextStart(before, after));
  }
  EXPECT_EQ(committed, (std::set<bool>{false, true}))
      << "the faults fall on both sides of the commit point";
}

TEST(SpanningUpdate, AKillLeavesItWholeOrAbsent) {
  long write_points = 0;
  const Books after = CleanRun(write_points);
  std::set<bool> committed;
  for (long kill = 1; kill <= write_points; ++kill) {
    SCOPED_TRACE("killed at write " + std::to_string(kill));
    SpanCompany t;
    const Books before = t.Stored();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      long seen = 0;
      t.h_.platform().files.SetFaultHook([&](FileOperation op, int, long) {
        if (IsWritePoint(op) && ++seen == kill) std::raise(SIGKILL);
        return false;
      });
      t.IssueWidgets();
      _exit(0);
    }
    int raw = 0;
    ASSERT_EQ(waitpid(child, &raw, 0), child);
    ASSERT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == SIGKILL) << raw;
    committed.insert(t.ExpectWholeAfterTheNextStart(before, after));
  }
  EXPECT_EQ(committed, (std::set<bool>{false, true}));
}

// Journals under the names an older build used, one beside the account
// file and one beside STOCK, each holding a committed update: the next
// session start finishes both, in the lock order, before the first
// program reads anything.
TEST(SpanningUpdate, JournalsLeftByAnOlderBuildAreFinishedAtTheSessionStart) {
  SpanCompany t;
  const Books before = t.Stored();
  std::vector<std::uint8_t> account(kAccountRecordLength, 'A');
  std::vector<std::uint8_t> item(kStockRecordLength, 'S');
  const auto leave = [](const std::string& path, const std::string& label,
                        const std::string& file, long record,
                        const std::vector<std::uint8_t>& bytes) {
    Journal journal{label,
                    {{JournalEntry::Kind::kRecord, file, record, bytes}}};
    const std::vector<std::uint8_t> encoded = EncodeJournal(journal);
    WriteBytes(path, std::string(encoded.begin(), encoded.end()));
  };
  leave(t.LedgerJournal(), "posting run", t.h_.Dir().File("NOMACC"), 7,
        account);
  leave(t.h_.Dir().File("STOCK.JNL"), "stock item save",
        t.h_.Dir().File("STOCK"), kFirstItemRecord + 2, item);
  const SessionResult later = t.h_.Run("INITEM", "  " + LeaveStockItems());
  EXPECT_EQ(later.status, kExitOk) << later.message;
  EXPECT_EQ(t.h_.LogEvents("recovered"),
            (std::vector<std::string>{"recovered posting run",
                                      "recovered stock item save"}));
  EXPECT_FALSE(JournalLeft(t.LedgerJournal()));
  EXPECT_FALSE(JournalLeft(t.h_.Dir().File("STOCK.JNL")));
  const Books after = t.Stored();
  EXPECT_EQ(Record(std::get<2>(after), kFirstItemRecord + 2),
            std::string(item.begin(), item.end()));
  EXPECT_EQ(
      std::get<0>(after).substr(6 * kAccountRecordLength, kAccountRecordLength),
      std::string(account.begin(), account.end()));
  EXPECT_EQ(std::get<1>(after), std::get<1>(before));
}

// Which write bytes are taken, by file, and whether another opening could
// have them while a recovery writes.
struct RecoveryWatch {
  std::vector<std::string> write_bytes_taken;
  bool asked = false;
  bool planted = false;
  bool ledger_free = true;  // another opening could take the byte
  bool stock_free = true;
};

// Leaves `journal` at the first access of the program the session runs
// (after the session start, which so finds nothing), and at the first
// write of its recovery asks, through an opening of its own, whether the
// ledger's and STOCK's write bytes could be had.
void LeaveAfterTheStart(SpanCompany& t, const std::string& journal,
                        RecoveryWatch& watch) {
  t.h_.platform().disk.SetAccessHook([&t, journal,
                                      &watch](const FileAccess& access) {
    if (!watch.planted) {
      watch.planted = true;
      WriteBytes(t.LedgerJournal(), journal);
    }
    if (access.operation == FileOperation::kLock && access.record_number == 1)
      watch.write_bytes_taken.push_back(access.path);
    // The recovery's writes come while the journal is there.
    if (IsWritePoint(access.operation) && !watch.asked &&
        FileExists(t.LedgerJournal())) {
      watch.asked = true;
      FileTable other;
      other.Open(1, t.h_.Dir().File("NOMACC"), kAccountRecordLength);
      other.Open(2, t.h_.Dir().File("STOCK"), kStockRecordLength);
      const std::chrono::milliseconds now{0};
      watch.ledger_free &= other.Lock(1, kWriteRange, LockKind::kAlone, now);
      watch.stock_free &= other.Lock(2, kWriteRange, LockKind::kAlone, now);
    }
    return false;
  });
}

struct LeftMeanwhileCase {
  std::string program;
  std::string keys;  // the recovered message dismissed, then out
};

// Another terminal's update of the ledger and STOCK together was committed
// and stopped after this session started: the program that opens either
// file finishes it before it reads, through the same recovery as the
// session start, holding the ledger's write byte and then STOCK's for all
// of it, so that no writer of either file comes in between.
TEST(SpanningUpdate, LeftAfterTheSessionStartIsFinishedHoldingEveryFile) {
  long write_points = 0;
  const Books after = CleanRun(write_points);
  const LeftMeanwhileCase cases[] = {
      {"INITEM", " " + LeaveStockItems()},
      {"LGPOST", " N" + kLeaveSession},
  };
  for (const LeftMeanwhileCase& c : cases) {
    SCOPED_TRACE(c.program);
    SpanCompany t;
    const std::string journal = t.CommittedJournal();
    RecoveryWatch watch;
    LeaveAfterTheStart(t, journal, watch);
    const SessionResult run = t.h_.Run(c.program, c.keys);
    t.h_.platform().disk.SetAccessHook(nullptr);
    EXPECT_EQ(run.status, kExitOk) << run.message;
    EXPECT_EQ(t.h_.LogEvents("recovered"),
              std::vector<std::string>{"recovered stock issue"});
    EXPECT_FALSE(JournalLeft(t.LedgerJournal()));
    EXPECT_TRUE(t.Stored() == after) << "the update is not whole";
    ASSERT_TRUE(watch.asked);
    EXPECT_FALSE(watch.ledger_free) << "the ledger was not held";
    EXPECT_FALSE(watch.stock_free) << "STOCK was not held";
    // The ledger's byte before STOCK's, whichever the program opened.
    const auto& taken = watch.write_bytes_taken;
    const auto ledger =
        std::find(taken.begin(), taken.end(), t.h_.Dir().File("NOMACC"));
    const auto stock =
        std::find(taken.begin(), taken.end(), t.h_.Dir().File("STOCK"));
    ASSERT_NE(stock, taken.end());
    EXPECT_LT(ledger - taken.begin(), stock - taken.begin());
  }
}

// A committed update that changes STOCK's control records, left in the
// ledger's journal (an update led by the ledger) or in STOCK's own.
struct StockJudgedCase {
  std::string name;
  bool in_ledger_journal = false;
  bool damaged_on_disk = false;  // else the journal's record 1 is damaged
};

// `acct check` judges STOCK as the recovery of a committed update will
// leave it, never as it lies on the disk meanwhile: a damage the update
// mends is no damage, one it makes is, and an update of the ledger that
// names STOCK is reported on STOCK.
TEST(SpanningUpdate, TheCheckJudgesStockAsTheUpdateLeftWillLeaveIt) {
  const StockJudgedCase cases[] = {
      {"ledger's journal mends it", true, true},
      {"ledger's journal damages it", true, false},
      {"stock journal mends it", false, true},
      {"stock journal damages it", false, false},
  };
  for (const StockJudgedCase& c : cases) {
    SCOPED_TRACE(c.name);
    SpanCompany t;
    const std::string stock = t.h_.Dir().File("STOCK");
    const std::string stored = ReadBytes(stock);
    const std::string sound = stored.substr(0, kStockRecordLength);
    const std::string damaged(kStockRecordLength, '\0');
    const std::string& in_journal = c.damaged_on_disk ? sound : damaged;
    if (c.damaged_on_disk)
      WriteBytes(stock, damaged + stored.substr(kStockRecordLength));
    const std::string journal_path =
        c.in_ledger_journal ? t.LedgerJournal() : stock + ".JNL";
    const std::vector<std::uint8_t> encoded = EncodeJournal(Journal{
        "stock issue",
        {{JournalEntry::Kind::kRecord, stock, 1,
          std::vector<std::uint8_t>(in_journal.begin(), in_journal.end())}}});
    WriteBytes(journal_path, std::string(encoded.begin(), encoded.end()));

    bool damage = false, ledger_update_told = false;
    for (const Finding& finding : CheckBooks(t.h_.session).findings) {
      if (finding.file != stock) continue;
      damage |= finding.severity == Severity::kDamage;
      ledger_update_told |=
          finding.problem.find(t.LedgerJournal()) != std::string::npos;
    }
    EXPECT_EQ(damage, !c.damaged_on_disk);
    EXPECT_EQ(ledger_update_told, c.in_ledger_journal);
  }
}

// The power cut at each change the update makes to the company's files
// (storage/crash_model.h): what was not synced is lost in part, in whole,
// not at all, or with the last change torn, and the next start finds the
// update whole or absent; an update whose commit returned is all there.
TEST(SpanningUpdate, APowerCutLeavesItWholeOrAbsent) {
  long write_points = 0;
  const Books after = CleanRun(write_points);
  std::set<bool> committed;
  bool finished = false;
  for (long change = 1; !finished; ++change) {
    for (const char* keep : {"none", "half", "all", "torn"}) {
      SCOPED_TRACE("power cut at change " + std::to_string(change) +
                   ", keeping " + keep);
      SpanCompany t;
      const Books before = t.Stored();
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        auto model = std::make_unique<CrashModel>(
            RealFiles(), std::vector<std::string>{t.h_.Dir().Path()});
        CrashModel& disk = *model;
        const std::string kept = keep;
        const auto cut = [&disk, kept] {
          const std::size_t unsynced = disk.Unsynced();
          disk.CutPower(kept == "none"   ? 0
                        : kept == "half" ? unsynced / 2
                                         : unsynced,
                        kept == "torn");
        };
        disk.BeforeEveryChange([&cut, change](long at) {
          if (at != change) return;
          cut();
          _exit(1);
        });
        t.h_.platform().disk.UseStorage(std::move(model));
        t.IssueWidgets();
        cut();
        _exit(0);
      }
      int raw = 0;
      ASSERT_EQ(waitpid(child, &raw, 0), child);
      ASSERT_TRUE(WIFEXITED(raw)) << raw;
      if (WEXITSTATUS(raw) == 0) finished = true;
      committed.insert(t.ExpectWholeAfterTheNextStart(before, after));
      if (finished) {
        EXPECT_TRUE(t.Stored() == after) << "a finished update lost";
      }
      if (::testing::Test::HasFailure()) return;
    }
    ASSERT_LT(change, 2000) << "the update never ends";
  }
  EXPECT_EQ(committed, (std::set<bool>{false, true}));
}

}  // namespace
}  // namespace books::testing
