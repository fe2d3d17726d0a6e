// The account and posting files and PostToAccount, on small files.
#include <gtest/gtest.h>

#include "nominal/nominal_ledger.h"
#include "tests/nominal/ledger_fixture.h"

namespace books::testing {
namespace {

// Runs the nominal ledger against real files in a test data folder and judges the outcome by what
// is on disk. A test first writes account and posting files in their stored layouts, then calls
// Open, then posts or checks through the ledger. Results are read back with the fixture's own
// decoders, so an error in the ledger's reading cannot hide one in its writing. Record 1 of the
// posting file is the control record, so a ledger without postings puts its first one in record 2.
// The members are built in the order they are declared: the files need the harness, the context
// its session and platform, and the ledger the context.
class LedgerTest : public ::testing::Test {
 protected:
  LedgerTest() : files(h, 6), context(h.session, h.platform(), "TEST") {}
  // Kept out of the constructor so that a test can replace the files or change the account count
  // before the ledger sees them.
  void Open() {
    ledger.OpenAccountFile();
    ledger.OpenPostingFile();
  }
  Harness h;
  LedgerFiles files;
  Context context;
  NominalLedger ledger{context, kPostingProgramFiles};
};

// A posting to an account with both links at 0 sets both to the new record. The balance goes from
// 100 to 125.5, while the brought-forward figure stays at 100 because it is the opening balance.
TEST_F(LedgerTest, FirstPostingStartsTheChain) {
  StoredAccount a{"ACCOUNT 3"};
  a.balance = 100;
  a.brought_forward = 100;
  files.WriteAccounts({{"ACCOUNT 1"}, {"ACCOUNT 2"}, a});
  // The account file was just rewritten with three records, so the count of six set by the fixture
  // has to come down with it.
  h.session.account_count = 3;
  Open();
  const Account written = ledger.PostToAccount(3, 870301, "INV1", 25.5);
  const StoredAccount stored = files.Account(3);
  EXPECT_EQ(stored.first_posting, 2);
  EXPECT_EQ(stored.last_posting, 2);
  EXPECT_DOUBLE_EQ(stored.balance, 125.5);
  EXPECT_DOUBLE_EQ(stored.brought_forward, 100);
  const StoredPosting p = files.Posting(2);
  EXPECT_EQ(p.date, 870301.0f);
  // References are stored in six characters, filled up with blanks.
  EXPECT_EQ(p.reference, "INV1  ");
  EXPECT_DOUBLE_EQ(p.amount, 25.5);
  EXPECT_DOUBLE_EQ(p.running_balance, 125.5);
  EXPECT_EQ(p.previous_posting, 0);
  EXPECT_EQ(p.next_posting, 0);
  EXPECT_EQ(files.Control().last_record, 2);
  // The account is returned as written.
  EXPECT_EQ(written.last_posting, 2);
  EXPECT_DOUBLE_EQ(written.balance, 125.5);
}

// Postings to several accounts share one file, and each takes the next free record whatever its
// account. The six steps land in records 2 to 7, so account 3 owns 2, 4 and 5, and account 5 owns
// 3 and 6.
TEST_F(LedgerTest, ChainsLinkBothWaysWithRunningBalances) {
  Open();
  struct Step {
    int account;
    double amount;
  };
  const std::vector<Step> steps = {{3, 10},  {5, -4}, {3, 2.5},
                                   {3, -20}, {5, 0},  {1, 7}};
  for (const Step& s : steps)
    ledger.PostToAccount(s.account, 870310, "R", s.amount);
  EXPECT_EQ(files.Chain(3), (std::vector<int>{2, 4, 5}));
  EXPECT_EQ(files.ChainBackwards(3), (std::vector<int>{2, 4, 5}));
  EXPECT_EQ(files.Chain(5), (std::vector<int>{3, 6}));
  EXPECT_EQ(files.ChainBackwards(5), (std::vector<int>{3, 6}));
  EXPECT_EQ(files.Chain(1), (std::vector<int>{7}));
  EXPECT_TRUE(files.Chain(2).empty());
  EXPECT_EQ(files.Control().last_record, 7);
  // Each running balance is the one before it plus the amount: 0 + 10, 10 + 2.5, 12.5 - 20.
  const std::vector<double> running3 = {10, 12.5, -7.5};
  for (std::size_t i = 0; i < running3.size(); ++i)
    EXPECT_DOUBLE_EQ(files.Posting(files.Chain(3)[i]).running_balance,
                     running3[i]);
  EXPECT_DOUBLE_EQ(files.Account(3).balance, -7.5);
  // A zero amount still makes a posting, at the unchanged balance.
  EXPECT_DOUBLE_EQ(files.Posting(6).amount, 0);
  EXPECT_DOUBLE_EQ(files.Posting(6).running_balance, -4);
  EXPECT_DOUBLE_EQ(files.Account(5).balance, -4);
}

TEST_F(LedgerTest, ControlRecordKeepsItsReservedIntegers) {
  files.WriteControlOnly(StoredControl{7, -2, 1, 300});
  Open();
  ledger.PostToAccount(2, 870310, "R", 1);
  const StoredControl c = files.Control();
  EXPECT_EQ(c.reserved_0, 7);
  EXPECT_EQ(c.reserved_2, -2);
  EXPECT_EQ(c.last_record, 2);
  EXPECT_EQ(c.reserved_6, 300);
  // The four integers fill the first 8 bytes of the 32-byte record; the other 24 must be blanks.
  const auto record = StoredRecord(files.PostingPath(), 32, 1);
  EXPECT_EQ(std::string(record.begin() + 8, record.end()),
            std::string(24, ' '));
}

// The last record in use decides where a posting goes, not the length of the file. Here three old
// postings still lie in records 2 to 4, but the control record says 1, so the new posting
// overwrites record 2 and must not keep its old link to 3. Record 3 stays as it was.
TEST_F(LedgerTest, PostingAfterMonthEndReusesRecordTwo) {
  StoredPosting old{870201, "OLD", 99, 99, 0, 3};
  files.WritePostings(StoredControl{0, 0, 1, 0}, {old, old, old});
  Open();
  ledger.PostToAccount(4, 870301, "NEW", -3);
  const StoredPosting p = files.Posting(2);
  EXPECT_EQ(p.reference, "NEW   ");
  EXPECT_EQ(p.previous_posting, 0);
  EXPECT_EQ(p.next_posting, 0);
  EXPECT_EQ(files.Chain(4), (std::vector<int>{2}));
  EXPECT_EQ(files.Control().last_record, 2);
  EXPECT_EQ(files.Posting(3).reference, "OLD   ");
}

// A record read and written back must keep each byte outside the spare field, including amounts
// such as 0.01 that have no exact binary form.
TEST_F(LedgerTest, ReadThenWriteChangesOnlyTheSpareField) {
  StoredAccount a{"SALES"};
  a.brought_forward = -1234.56;
  a.balance = 0.01;
  a.first_posting = 12;
  a.last_posting = 300;
  a.rate = 12.5f;
  a.spare = "XXXXXXXXXX";
  files.WriteAccounts({{"A"}, a});
  h.session.account_count = 2;
  Open();
  const auto before = StoredRecord(files.AccountPath(), 64, 2);
  const Account read = ledger.ReadAccount(2);
  EXPECT_EQ(read.name, "SALES" + std::string(25, ' '));
  ledger.WriteAccount(2, read);
  auto after = StoredRecord(files.AccountPath(), 64, 2);
  EXPECT_EQ(std::string(after.begin() + 54, after.end()), std::string(10, ' '));
  // The spare field comes back as blanks, so the X's are put back to let one comparison cover the
  // rest of the record.
  std::fill(after.begin() + 54, after.end(), 'X');
  EXPECT_EQ(after, before);
}

TEST_F(LedgerTest, LongReferencesAndNamesAreCut) {
  Open();
  Account account = ledger.ReadAccount(1);
  account.name = std::string(35, 'N');
  ledger.WriteAccount(1, account);
  EXPECT_EQ(files.Account(1).name, std::string(30, 'N'));
  ledger.PostToAccount(1, 870301, "ABCDEFGH", 1);
  EXPECT_EQ(files.Posting(2).reference, "ABCDEF");
}

// The last record plus the new postings may reach 32767, the largest 16-bit record number, but not
// pass it: 1 + 32766 fits and 1 + 32767 does not. Zero postings fit even in a full file; a
// negative number is refused.
TEST_F(LedgerTest, HasRoomFor) {
  const std::vector<std::tuple<int, long, bool>> cases = {
      {1, 32766, true},  {1, 32767, false}, {32766, 1, true},
      {32767, 1, false}, {32767, 0, true},  {100, -1, false},
  };
  Open();
  for (const auto& [last_record, postings, fits] : cases) {
    ledger.WriteControlRecord(static_cast<std::int16_t>(last_record));
    EXPECT_EQ(ledger.HasRoomFor(postings), fits)
        << last_record << " + " << postings;
  }
}

TEST_F(LedgerTest, AFullFileRefusesThePostingAndWritesNothing) {
  files.WriteControlOnly(StoredControl{0, 0, 32767, 0});
  Open();
  const auto accounts_before = ReadBytes(files.AccountPath());
  const auto postings_before = ReadBytes(files.PostingPath());
  // The write count also catches a write that puts back the same bytes, which comparing the files
  // would miss.
  const long writes = h.platform().files.WriteCount();
  try {
    ledger.PostToAccount(1, 870301, "R", 1);
    FAIL() << "posted beyond record 32767";
  } catch (const FileFault& fault) {
    EXPECT_NE(fault.message.find("nominal posting file is full"),
              std::string::npos);
  }
  EXPECT_EQ(h.platform().files.WriteCount(), writes);
  EXPECT_EQ(ReadBytes(files.AccountPath()), accounts_before);
  EXPECT_EQ(ReadBytes(files.PostingPath()), postings_before);
}

// Chain ends a new posting cannot be linked to: nothing is written, so no
// other account's posting is overwritten.
TEST_F(LedgerTest, ChainEndsOutsideTheRecordsInUseRefuseThePosting) {
  // With 3 as the last record in use, a link must be 2 or 3, or both must be 0. The pairs try
  // negative links, one end missing, a record past the last, and the control record itself.
  const std::pair<std::int16_t, std::int16_t> ends[] = {
      {2, -1}, {-1, -1}, {0, 3}, {3, 0}, {2, 4}, {1, 1}};
  for (const auto& [first, last] : ends) {
    StoredAccount a{"ACCOUNT 1"};
    a.first_posting = first;
    a.last_posting = last;
    files.WriteAccounts({a, {"ACCOUNT 2"}});
    h.session.account_count = 2;
    files.WritePostings(StoredControl{0, 0, 3, 0},
                        {StoredPosting{870301, "A", 1, 1, 0, 0},
                         StoredPosting{870301, "B", -1, -1, 0, 0}});
    Open();
    const auto accounts_before = ReadBytes(files.AccountPath());
    const auto postings_before = ReadBytes(files.PostingPath());
    EXPECT_FALSE(ledger.CheckPosting(1).ok()) << first << " " << last;
    EXPECT_THROW(ledger.PostToAccount(1, 870301, "R", 1), FileFault)
        << first << " " << last;
    EXPECT_EQ(ReadBytes(files.AccountPath()), accounts_before);
    EXPECT_EQ(ReadBytes(files.PostingPath()), postings_before);
    // The next round rewrites both files and opens them again, so the handles of this round are
    // closed first.
    h.platform().files.CloseAll();
  }
}

// A posting file of zero bytes counts as new, not damaged: it gains a full control record with 1
// as the last record in use, and posting then starts at record 2.
TEST_F(LedgerTest, AnEmptyPostingFileIsANewFile) {
  WriteBytes(files.PostingPath(), {});
  Open();
  EXPECT_TRUE(ledger.CheckPostingFile().ok());
  EXPECT_EQ(files.Control().last_record, 1);
  EXPECT_EQ(StoredRecord(files.PostingPath(), 32, 1).size(), 32u);
  ledger.PostToAccount(1, 870301, "R", 1);
  EXPECT_EQ(files.Chain(1), (std::vector<int>{2}));
}

TEST_F(LedgerTest, DamagedControlRecordsAreReported) {
  // postings_in_file leaves out the control record, so the file holds one record more. The last
  // record in use must lie between 1 and that total: with two postings 3 is accepted and 4 is not.
  // A lower figure is fine, as in 1 with five postings left behind it.
  struct Case {
    std::int16_t last_record;
    int postings_in_file;
    bool ok;
  };
  const std::vector<Case> cases = {
      {0, 0, false}, {-5, 2, false}, {4, 2, false},
      {3, 2, true},  {1, 0, true},   {1, 5, true},
  };
  for (const Case& c : cases) {
    files.WritePostings(StoredControl{0, 0, c.last_record, 0},
                        std::vector<StoredPosting>(c.postings_in_file));
    const auto before = ReadBytes(files.PostingPath());
    NominalLedger fresh(context, kPostingProgramFiles);
    fresh.OpenPostingFile();
    const Outcome<void> result = fresh.CheckPostingFile();
    EXPECT_EQ(result.ok(), c.ok) << c.last_record << "/" << c.postings_in_file;
    if (!c.ok) {
      EXPECT_NE(result.reason().find(files.PostingPath()), std::string::npos);
      EXPECT_NE(result.reason().find("damaged"), std::string::npos);
    }
    // The check must leave the file untouched, whether it passes or fails.
    EXPECT_EQ(ReadBytes(files.PostingPath()), before);
  }
}

TEST_F(LedgerTest, AccountFileShorterThanTheAccountCountIsReported) {
  files.WriteAccounts({{"A"}, {"B"}, {"C"}, {"D"}, {"E"}});
  ledger.OpenAccountFile();
  const Outcome<void> result = ledger.CheckAccountFile();
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.reason().find("holds 5 accounts; 6 are expected"),
            std::string::npos)
      << result.reason();
  EXPECT_NE(result.reason().find(files.AccountPath()), std::string::npos);
  // The same open ledger now passes, because the check takes the account count from the session at
  // the time of the call.
  h.session.account_count = 5;
  EXPECT_TRUE(ledger.CheckAccountFile().ok());
  h.session.account_count = 501;
  EXPECT_FALSE(ledger.CheckAccountFile().ok());
}

// An account's first posting costs one read and three writes. A later one costs one more of each,
// since the posting that was last must be linked forward to the new one. The order of the cases
// matters: the final posting to account 3 follows one to account 4, so its previous posting is not
// the record written just before.
TEST_F(LedgerTest, APostingCostsAtMostTwoReadsAndFourWrites) {
  Open();
  FileTable& table = h.platform().files;
  const struct {
    int account;
    long reads;
    long writes;
  } cases[] = {{3, 1, 3}, {3, 2, 4}, {4, 1, 3}, {3, 2, 4}};
  for (const auto& c : cases) {
    const long reads = table.ReadCount();
    const long writes = table.WriteCount();
    ledger.PostToAccount(c.account, 870301, "R", 1);
    EXPECT_EQ(table.ReadCount() - reads, c.reads) << c.account;
    EXPECT_EQ(table.WriteCount() - writes, c.writes) << c.account;
  }
}

}  // namespace
}  // namespace books::testing
