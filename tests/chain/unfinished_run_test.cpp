// LGACCPRD started while the work file of an earlier run that did not
// finish is still there: nothing is written before the operator chooses to
// restore the ledger from it, delete it or go back to the menu.
#include <gtest/gtest.h>

#include <optional>

#include "storage/text_file.h"
#include "tests/chain/chain_books.h"
#include "tests/chain/chain_keys.h"
#include "yearend/work_file.h"

namespace books::testing {
namespace {

using namespace company;

constexpr int kPostingRecord = 32;

// The posting file's records 1..last_record: what the ledger can reach.
std::vector<std::uint8_t> ReachablePostings(const ChainBooks& books) {
  const std::vector<std::uint8_t> bytes = books.PostingBytes();
  const std::size_t size =
      static_cast<std::size_t>(books.LastRecord()) * kPostingRecord;
  return {bytes.begin(), bytes.begin() + std::min(size, bytes.size())};
}

struct Files {
  std::vector<std::uint8_t> accounts;
  std::vector<std::uint8_t> postings;
  std::optional<std::string> work_file;
  bool operator==(const Files&) const = default;
};

class UnfinishedRun : public ::testing::Test {
 protected:
  UnfinishedRun() : books(SmallCompany(h)) {
    books.Post(kBank, 100, "CHQ 1").Post(kSales, -100, "INV 1");
    books.Write();
    original = Now();
    original_postings = ReachablePostings(books);
  }

  Files Now() const {
    return {books.AccountBytes(), books.PostingBytes(),
            ReadTextFile(books.Path("FYETRANS"))};
  }

  // A run in `mode` that posts two closing values and stops in LGPROFIT
  // with what it did in the folder, its work file too: as a draft run
  // left it that landed at its rates screen, or a run of a version that
  // committed each program's step on its own.
  void Interrupt(const std::string& mode) {
    h.registry.Register(LGPROFIT, LandAndEndSession);
    ProductionKeys keys;
    keys.mode = mode;
    keys.closing = {{1, "23", "1800"}, {4, "7", "300"}};
    keys.after = "";
    h.Run("LGACCPRD", Keys(keys));
    ASSERT_TRUE(FileExists(books.Path("FYETRANS")));
    ASSERT_NE(books.AccountBytes(), original.accounts);
    interrupted = Now();
    bells = h.Bells();
  }

  // Starts LGACCPRD again; "N" at the continue question goes to LGMENU.
  SessionResult Restart(const std::string& keys) {
    bells = h.Bells();
    return h.Run("LGACCPRD", keys);
  }
  long NewBells() const { return h.Bells() - bells; }
  std::string Screen() const { return h.ScreenText(); }

  Harness h;
  ChainBooks books;
  Files original;
  std::vector<std::uint8_t> original_postings;
  Files interrupted;
  long bells = 0;
};

const std::string kBackOut =
    "N"
    "E\rE\r";  // continue question, menus

TEST_F(UnfinishedRun, DraftFileOffersToRestoreTheLedger) {
  Interrupt("D");
  ASSERT_EQ(Restart("").status, 3);
  EXPECT_EQ(Now(), interrupted);  // nothing written before the choice
  const std::string screen = Screen();
  for (const char* text :
       {"An earlier accounts production run did not finish:",
        "It holds the ledger as it stood before that draft run began.",
        "R  Restore the ledger", "D  Delete the work file",
        "E  Exit to the menu", "Select R, D or E : "})
    EXPECT_NE(screen.find(text), std::string::npos) << text;
  EXPECT_EQ(screen.find("OK to continue"), std::string::npos);
}

TEST_F(UnfinishedRun, RestorePutsTheLedgerBackAndStartsAfresh) {
  Interrupt("D");
  ASSERT_EQ(Restart("R\r" + kBackOut).status, 0);
  EXPECT_EQ(books.AccountBytes(), original.accounts);
  EXPECT_EQ(ReachablePostings(books), original_postings);
  EXPECT_FALSE(FileExists(books.Path("FYETRANS")));
  EXPECT_EQ(h.LogEvents("transfer").back(), "transfer TOPMENU");
}

TEST_F(UnfinishedRun, RestoredLedgerIsWhatTheNextRunSnapshots) {
  Interrupt("D");
  ASSERT_EQ(Restart("R\r").status, 3);
  EXPECT_NE(h.Row(21).find("The ledger is back as it was before the "
                           "unfinished run."),
            std::string::npos);
  EXPECT_NE(h.Row(7).find("OK to continue ?"), std::string::npos);
  // A new draft run starts from the restored ledger.
  h.registry.Register(LGTRADE, LandAndEndSession);
  ProductionKeys keys;
  keys.after = "";
  ASSERT_EQ(h.Run("LGACCPRD", Keys(keys)).status, 0);
  const Outcome<YearEndFile> read =
      ReadYearEndFile(h.platform().disk, h.session);
  ASSERT_TRUE(read.ok()) << read.reason();
  EXPECT_EQ(read.value().posting_count, 3);
  EXPECT_EQ(read.value().accounts[kBank - 1], (AccountSnapshot{2500, 2, 2}));
  EXPECT_EQ(read.value().accounts[kTradingStock - 1].balance, 1500);
}

TEST_F(UnfinishedRun, DeleteKeepsTheLedgerAsItIs) {
  Interrupt("D");
  ASSERT_EQ(Restart("D\r" + kBackOut).status, 0);
  EXPECT_EQ(books.AccountBytes(), interrupted.accounts);
  EXPECT_EQ(books.PostingBytes(), interrupted.postings);
  EXPECT_FALSE(FileExists(books.Path("FYETRANS")));
}

TEST_F(UnfinishedRun, ExitChangesNothing) {
  for (const char* mode : {"D", "F"}) {
    SCOPED_TRACE(mode);
    Interrupt(mode);
    ASSERT_EQ(Restart("E\rE\rE\r").status, 0);
    EXPECT_EQ(Now(), interrupted);
    EXPECT_EQ(h.LogEvents("transfer").back(), "transfer TOPMENU");
    DeleteFile(books.Path("FYETRANS"));
    books.Write();
  }
}

TEST_F(UnfinishedRun, WrongKeysRingTheBell) {
  Interrupt("D");
  // Lower case and unoffered letters, Enter alone; "e" is taken as "E".
  ASSERT_EQ(Restart("r\rx\r\rN\re\rE\rE\r").status, 0);
  EXPECT_EQ(NewBells(), 4);
  EXPECT_EQ(Now(), interrupted);
}

// A final work file is left only by a final run of an earlier version,
// which landed each program's step on its own: the year is part closed,
// and a new run after deleting the file would post its closing values and
// depreciation a second time. The screen says so and what to do; the file
// goes only once the operator answers that the ledger has been put right.
TEST_F(UnfinishedRun, FinalFileSaysTheYearIsPartClosedAndWhatToDo) {
  Interrupt("F");
  ASSERT_EQ(Restart("R\r").status, 3);
  EXPECT_EQ(NewBells(), 1);
  EXPECT_EQ(Now(), interrupted);
  const std::string screen = Screen();
  for (const char* text :
       {"It was written by a final run of an earlier version that stopped",
        "part way: the ledger holds part of that year's close (its closing",
        "values, perhaps its depreciation and more), and a new run would",
        "post them a second time. Put the company back from a backup made",
        "before that run (acct restore), or put the ledger right by hand.",
        "Select D or E : "})
    EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << screen;
  EXPECT_EQ(h.Row(17).find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(h.Row(18).find(
                "D  The ledger is put right: delete the work file, then start"),
            7u);
  EXPECT_EQ(screen.find("R  Restore"), std::string::npos);

  // "D" asks whether the ledger is put right; Enter alone is no answer, and
  // "N" leaves everything as it is.
  ASSERT_EQ(Restart("D\r\rN\rE\rE\r").status, 0);
  EXPECT_EQ(NewBells(), 1);
  EXPECT_EQ(Now(), interrupted);
  EXPECT_NE(h.LogEvents("transfer LGMENU").size(), 0u);

  ASSERT_EQ(Restart("D\rY\r" + kBackOut).status, 0);
  EXPECT_EQ(books.AccountBytes(), interrupted.accounts);
  EXPECT_FALSE(FileExists(books.Path("FYETRANS")));
}

TEST_F(UnfinishedRun, CopyOfTheLedgerAsItStandsIsReplacedWithoutAsking) {
  // Stopped at the closing values screen: a draft run holds its copy with
  // its updates, so nothing of it is in the folder.
  h.Run("LGACCPRD", "YD\r010486\r1\r23\r");
  EXPECT_FALSE(FileExists(books.Path("FYETRANS")));
  EXPECT_EQ(Now(), original);
  // A copy of the ledger as it stands, as a run stopped before it posted
  // anything left it in the folder before draft runs held their copy.
  YearEndFile copy;
  copy.has_snapshot = true;
  copy.posting_count = static_cast<std::int16_t>(books.LastRecord());
  for (int n = 1; n <= h.session.account_count; ++n)
    copy.accounts.push_back(AccountSnapshot{books.Account(n).balance,
                                            books.Account(n).first_posting,
                                            books.Account(n).last_posting});
  WriteYearEndFile(h.platform().disk, h.session, copy);
  ASSERT_TRUE(FileExists(books.Path("FYETRANS")));
  ASSERT_EQ(Restart("").status, 3);
  EXPECT_NE(h.Row(7).find("OK to continue ?"), std::string::npos);
  EXPECT_EQ(h.Row(21).find_first_not_of(' '), std::string::npos);
  EXPECT_FALSE(FileExists(books.Path("FYETRANS")));
  EXPECT_EQ(books.AccountBytes(), original.accounts);
  EXPECT_EQ(books.PostingBytes(), original.postings);
}

struct LeftOverCase {
  std::string name;
  std::string content;
  std::string problem;
};

void PrintTo(const LeftOverCase& c, std::ostream* out) { *out << c.name; }

class UnusableWorkFile : public ::testing::TestWithParam<LeftOverCase> {};

TEST_P(UnusableWorkFile, CanOnlyBeDeletedOrLeft) {
  Harness h;
  ChainBooks books = SmallCompany(h);
  books.Write();
  WriteTextFile(books.Path("FYETRANS"), GetParam().content);
  const std::vector<std::uint8_t> accounts = books.AccountBytes();
  const std::vector<std::uint8_t> postings = books.PostingBytes();
  ASSERT_EQ(h.Run("LGACCPRD", "R\r").status, 3);
  EXPECT_EQ(h.Bells(), 1);
  EXPECT_NE(h.ScreenText().find(GetParam().problem), std::string::npos)
      << h.ScreenText();
  ASSERT_EQ(h.Run("LGACCPRD", "E\rE\rE\r").status, 0);
  EXPECT_EQ(ReadTextFile(books.Path("FYETRANS")), GetParam().content);
  ASSERT_EQ(h.Run("LGACCPRD", "D\r" + kBackOut).status, 0);
  EXPECT_FALSE(FileExists(books.Path("FYETRANS")));
  EXPECT_EQ(books.AccountBytes(), accounts);
  EXPECT_EQ(books.PostingBytes(), postings);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableWorkFile,
    ::testing::Values(LeftOverCase{"Unreadable", "garbage\n",
                                   "line 1 is not a posting file count"},
                      LeftOverCase{"CutShort", "1\n0 0 0\n", "cut short"},
                      LeftOverCase{"OtherAccountCount", "1\n0 0 0\nEND\n",
                                   "written for 1 account; the ledger has 40"},
                      LeftOverCase{"PostingCountBeyondTheFile",
                                   "9\n" +
                                       [] {
                                         std::string lines;
                                         for (int n = 0; n < kLastOwn; ++n)
                                           lines += "0 0 0\n";
                                         return lines;
                                       }() +
                                       "END\n",
                                   "posting count 9 lies beyond"}));

}  // namespace
}  // namespace books::testing
