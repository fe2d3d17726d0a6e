// Undoing a draft run from the year-end work file, as LGASSETS does and as
// LGACCPRD does for a run that was broken off: the file is checked against
// the ledger before anything is written.
#include "yearend/draft_restore.h"

#include <gtest/gtest.h>

#include <functional>

#include "nominal/nominal_ledger.h"
#include "tests/chain/chain_books.h"

namespace books::testing {
namespace {

using namespace company;

// The ledger before the chain: two postings on the bank, one on sales.
ChainBooks BooksWithPostings(Harness& h) {
  ChainBooks books = SmallCompany(h);
  books.Post(kBank, 100, "CHQ 1").Post(kSales, -100, "INV 1");
  books.Post(kBank, 50, "CHQ 2");
  books.Write();
  return books;
}

// The snapshot LGACCPRD takes of these books.
YearEndFile SnapshotOf(ChainBooks& books) {
  YearEndFile file;
  file.has_snapshot = true;
  file.posting_count = books.LastRecord();
  for (int n = 1; n <= CompanyAccountCount({}); ++n) {
    const StoredAccount account = books.Account(n);
    file.accounts.push_back(AccountSnapshot{
        account.balance, account.first_posting, account.last_posting});
  }
  return file;
}

// Runs `work` with the nominal files open as the chain leaves them, then
// calls RestoreDraftRun with `file`; returns what it said.
std::string Restore(Harness& h, const YearEndFile& file,
                    const std::function<void(NominalLedger&)>& work = {}) {
  std::string problem = "not run";
  h.registry.Register(ProgramName{"RESTORE"}, [&](Context& context) {
    NominalLedger ledger(context, kChainFiles);
    ledger.OpenAccountFile();
    ledger.OpenPostingFile();
    if (work) work(ledger);
    problem = RestoreDraftRun(context, ledger, file);
    EndSession(context);
  });
  EXPECT_EQ(h.Run("RESTORE", "").status, 0);
  return problem;
}

TEST(DraftRestore, PutsBalancesAndChainsBackAndCutsOffTheChainsPostings) {
  Harness h;
  ChainBooks books = BooksWithPostings(h);
  const std::vector<std::uint8_t> accounts_before = books.AccountBytes();
  const YearEndFile file = SnapshotOf(books);
  const std::string problem = Restore(h, file, [](NominalLedger& ledger) {
    // What the chain might post: onto a chain, and onto an empty account.
    ledger.PostToAccount(kBank, 870315, "AC 23 ", -1000);
    ledger.PostToAccount(kTradingStock, 870315, "AC 30 ", 1000);
  });
  EXPECT_EQ(problem, "");
  EXPECT_EQ(books.AccountBytes(), accounts_before);
  EXPECT_EQ(books.LastRecord(), 4);
  EXPECT_EQ(books.Posting(4).next_posting, 0);
  EXPECT_EQ(books.Account(kTradingStock).first_posting, 0);
  EXPECT_EQ(books.Account(kTradingStock).last_posting, 0);
}

struct BadSnapshot {
  std::string name;
  std::function<void(YearEndFile&)> spoil;
  std::string problem;
};

void PrintTo(const BadSnapshot& c, std::ostream* out) { *out << c.name; }

class DraftRestoreRefuses : public ::testing::TestWithParam<BadSnapshot> {};

TEST_P(DraftRestoreRefuses, AndChangesNothing) {
  Harness h;
  ChainBooks books = BooksWithPostings(h);
  YearEndFile file = SnapshotOf(books);
  GetParam().spoil(file);
  const std::vector<std::uint8_t> accounts_before = books.AccountBytes();
  const std::vector<std::uint8_t> postings_before = books.PostingBytes();
  const std::string problem = Restore(h, file);
  EXPECT_NE(problem.find(GetParam().problem), std::string::npos) << problem;
  EXPECT_EQ(books.AccountBytes(), accounts_before);
  EXPECT_EQ(books.PostingBytes(), postings_before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DraftRestoreRefuses,
    ::testing::Values(
        BadSnapshot{"NoSnapshot",
                    [](YearEndFile& f) {
                      f.has_snapshot = false;
                      f.accounts.clear();
                    },
                    "written by a final run"},
        BadSnapshot{"OneAccountMore",
                    [](YearEndFile& f) { f.accounts.push_back({}); },
                    "written for 41 accounts; the ledger has 40"},
        BadSnapshot{"PostingCountBeyondTheFile",
                    [](YearEndFile& f) { f.posting_count = 9; },
                    "posting count 9 lies beyond the posting file's 4"},
        BadSnapshot{"ChainEndBeyondThePostingCount",
                    [](YearEndFile& f) {
                      f.posting_count = 3;
                      f.accounts[kBank - 1].last_posting = 4;
                    },
                    "postings of account 30 lie outside"},
        BadSnapshot{
            "ChainWithOneEndOnly",
            [](YearEndFile& f) { f.accounts[kSales - 1].first_posting = 0; },
            "postings of account 1 lie outside"}));

}  // namespace
}  // namespace books::testing
