// A draft accounts production run reaches the ledger files in one commit at
// its end, and everything it prints goes to the printer only after that
// commit: until then the books on disk are as before the run, and a run
// whose commit never lands leaves neither postings nor paper. Amended
// depreciation rates are in the files once their screen is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assets/assets_program.h"
#include "storage/journal.h"
#include "storage/text_file.h"
#include "tests/chain/chain_books.h"
#include "tests/chain/chain_keys.h"

namespace books::testing {
namespace {

using namespace company;

const std::vector<std::string> kDraftReports = {
    "ACCOUNTS PRODUCTION ADJUSTMENTS", "TRADING ACCOUNT",
    "PROFIT & LOSS ACCOUNT", "BALANCE SHEET", "SCHEDULE OF ASSETS"};

// Counts the commits of the ledger's journal (the first write of each is
// made while no journal is about) and fails the commit numbered `fail`
// (from 1; 0: none) at its first write.
class CommitWatch {
 public:
  CommitWatch(Harness& h, int fail)
      : journal_(h.Dir().File("NOMACC") + ".JNL") {
    h.platform().disk.SetAccessHook([this, fail](const FileAccess& access) {
      if (access.operation != FileOperation::kWrite ||
          access.path != journal_ || JournalLeft(journal_))
        return false;
      return ++commits_ == fail;
    });
  }
  int Commits() const { return commits_; }

 private:
  std::string journal_;
  int commits_ = 0;
};

// The books, the printer and the work file as LGASSETS finds them.
struct AtAssets {
  std::vector<std::uint8_t> accounts;
  std::vector<std::uint8_t> postings;
  std::string printed;
  bool work_file = false;
};

void WatchAssetsStart(Harness& h, ChainBooks& books, AtAssets& seen) {
  h.registry.Register(LGASSETS, [&h, &books, &seen](Context& context) {
    seen = AtAssets{books.AccountBytes(), books.PostingBytes(), h.Printed(),
                    FileExists(books.Path("FYETRANS"))};
    ScheduleOfAssets(context);
  });
}

std::vector<std::size_t> PlacesOf(const std::string& printed,
                                  const std::vector<std::string>& titles) {
  std::vector<std::size_t> places;
  for (const std::string& title : titles) places.push_back(printed.find(title));
  return places;
}

TEST(DraftCommit, TheRunLandsOnceAndIsPrintedAfterItInOrder) {
  Harness h;
  ChainBooks books = SmallCompany(h);
  books.Post(kBank, 100, "CHQ 1").Post(kSales, -100, "INV 1");
  books.Write();
  const std::vector<std::uint8_t> accounts_before = books.AccountBytes();
  const std::vector<std::uint8_t> postings_before = books.PostingBytes();
  AtAssets seen;
  WatchAssetsStart(h, books, seen);
  CommitWatch commits(h, 0);
  ProductionKeys keys;
  keys.closing = kStockAndAccrual;

  ASSERT_EQ(h.Run("LGACCPRD", Keys(keys)).status, 0);
  // Four programs posted, closed and printed; none of it had reached the
  // files or the printer when the last one started.
  EXPECT_EQ(seen.accounts, accounts_before);
  EXPECT_EQ(seen.postings, postings_before);
  EXPECT_EQ(seen.printed, "");
  // The work file is held with the run: it never reaches the folder.
  EXPECT_FALSE(seen.work_file);
  EXPECT_EQ(commits.Commits(), 1);
  const std::vector<std::size_t> places = PlacesOf(h.Printed(), kDraftReports);
  for (std::size_t i = 0; i < places.size(); ++i) {
    EXPECT_NE(places[i], std::string::npos) << kDraftReports[i];
    if (i > 0) {
      EXPECT_LT(places[i - 1], places[i]) << kDraftReports[i];
    }
  }
  EXPECT_FALSE(FileExists(books.Path("FYETRANS")));
  EXPECT_EQ(books.AccountBytes(), accounts_before);
}

// The commit that fails, and what the books and the paper hold after it.
struct FailedCommit {
  std::string name;
  std::string depreciation;          // keys of the depreciation screen
  int fail = 0;                      // the commit that fails
  float motor_rate = 0;              // the motor rate in the files afterwards
  std::vector<std::string> printed;  // reports on paper afterwards
  // The next start: backs out, or first puts the ledger back from the
  // work file when the books hold part of the run.
  std::string next_keys = "N";
};

class DraftCommitFailure : public ::testing::TestWithParam<FailedCommit> {};

TEST_P(DraftCommitFailure, LeavesTheBooksAsTheLastLandingLeftThem) {
  const FailedCommit& c = GetParam();
  Harness h;
  ChainBooks books = SmallCompany(h);
  books.Write();
  const float rate_before = books.Account(kMotorRate).rate;
  const std::vector<std::uint8_t> postings_before = books.PostingBytes();
  CommitWatch commits(h, c.fail);
  ProductionKeys keys;
  keys.closing = kStockAndAccrual;
  keys.depreciation = c.depreciation;

  EXPECT_NE(h.Run("LGACCPRD", Keys(keys)).status, 0);
  EXPECT_EQ(commits.Commits(), c.fail);
  EXPECT_FLOAT_EQ(books.Account(kMotorRate).rate,
                  c.motor_rate == 0 ? rate_before : c.motor_rate);
  for (const std::string& title : kDraftReports) {
    const bool expected =
        std::find(c.printed.begin(), c.printed.end(), title) != c.printed.end();
    EXPECT_EQ(h.Printed().find(title) != std::string::npos, expected) << title;
  }
  if (c.printed.empty()) {
    EXPECT_EQ(books.PostingBytes(), postings_before);
    EXPECT_EQ(books.LastRecord(), 1);
  }
  // The work file is in the folder exactly when part of the run is in the
  // books (it landed with that part), for the next start to put the ledger
  // back from (rates kept); with none of the run in, there is none.
  EXPECT_EQ(FileExists(books.Path("FYETRANS")), !c.printed.empty());
  ASSERT_EQ(h.Run("LGACCPRD", c.next_keys + "E\rE\r").status, 0);
  EXPECT_FALSE(FileExists(books.Path("FYETRANS")));
  EXPECT_EQ(books.LastRecord(), 1);
  EXPECT_FLOAT_EQ(books.Account(kMotorRate).rate,
                  c.motor_rate == 0 ? rate_before : c.motor_rate);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DraftCommitFailure,
    ::testing::Values(
        // No rate amended: the one commit is the run's end.
        FailedCommit{"NothingAmended", "E\r", 1, 0, {}},
        // An amended rate lands the run as it stands when its screen is
        // left (the list of adjustments is then on paper); the rest of the
        // run's commit fails.
        FailedCommit{"RateAmendedThenTheEndFails",
                     "1\r20\rE\r",
                     2,
                     20,
                     {"ACCOUNTS PRODUCTION ADJUSTMENTS"},
                     "R\rN"},
        // The landing at the rate screen fails: nothing of the run, and not
        // the rate either.
        FailedCommit{"RateLandingFails", "1\r20\rE\r", 1, 0, {}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace books::testing
