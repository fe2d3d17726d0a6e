// The accounts production chain run end to end from LGACCPRD to the nominal
// menu, in draft and in final mode.
#include "yearend/chain_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "assets/assets_program.h"
#include "library/left_update.h"
#include "storage/text_file.h"
#include "tests/chain/chain_books.h"
#include "tests/chain/chain_keys.h"
#include "yearend/work_file.h"

namespace books::testing {
namespace {

using namespace company;

// The expected path for a company without partners. The tests compare it with the whole transfer
// log, so an extra, absent or reordered program fails them.
std::vector<std::string> ChainTransfers() {
  return {"transfer LGACCPRD", "transfer LGTRADE",  "transfer LGPROFIT",
          "transfer LGBALSHT", "transfer LGASSETS", "transfer LGMENU",
          "transfer TOPMENU"};
}

// Account bytes with the rate field of every record blanked, so that files
// can be compared with the percentages aside.
std::vector<std::uint8_t> WithoutRates(std::vector<std::uint8_t> bytes) {
  // Account records are 64 bytes, with the rate in bytes 50 to 53. For account 15 that is 14 * 64
  // + 50, or bytes 946 to 949 of the file.
  for (std::size_t at = 0; at + 64 <= bytes.size(); at += 64)
    for (std::size_t i = 50; i < 54; ++i) bytes[at + i] = 0;
  return bytes;
}

std::vector<std::uint8_t> FirstRecords(const std::vector<std::uint8_t>& bytes,
                                       int records) {
  // Posting records are 32 bytes. The end is held to the file's size, so a file with fewer records
  // is returned whole and then fails the comparison.
  return {bytes.begin(),
          bytes.begin() +
              std::min<std::ptrdiff_t>(
                  static_cast<std::ptrdiff_t>(bytes.size()), records * 32)};
}

// Runs the draft twice on the same files. The first run may change only the motor rate, which is
// why the accounts are compared without rates; the second changes no rate, so its files must match
// the first run's byte for byte.
TEST(ChainRun, DraftRunLeavesNoTraceAndRepeatsItself) {
  Harness h;
  ChainBooks books = SmallCompany(h);
  // Postings from before the year end: the restore must keep their chains.
  books.Post(kBank, 100, "CHQ 1").Post(kSales, -100, "INV 1");
  books.Post(kBank, 50, "CHQ 2");
  books.Write();
  const std::vector<std::uint8_t> accounts_before = books.AccountBytes();
  const std::vector<std::uint8_t> postings_before = books.PostingBytes();
  ProductionKeys keys;
  keys.closing = kStockAndAccrual;
  // The motor depreciation rate goes from 25 to 20 on the first run.
  keys.depreciation = "1\r20\rE\r";

  ASSERT_EQ(h.Run("LGACCPRD", Keys(keys)).status, 0);
  EXPECT_EQ(h.LogEvents("transfer"), ChainTransfers());
  EXPECT_FALSE(FileExists(books.Path("FYETRANS")));
  const std::string first_print = h.Printed();
  const std::vector<std::uint8_t> accounts_after_first = books.AccountBytes();
  const std::vector<std::uint8_t> postings_after_first = books.PostingBytes();
  EXPECT_EQ(WithoutRates(accounts_after_first), WithoutRates(accounts_before));
  EXPECT_FLOAT_EQ(books.Account(kMotorRate).rate, 20);
  EXPECT_EQ(books.LastRecord(), 4);
  // Compares the control record and the three old postings, 4 * 32 bytes, so the file itself may
  // be longer after the run. The control record still has to name 4 as the last record in use.
  EXPECT_EQ(FirstRecords(postings_after_first, 4), postings_before);
  // Record 4 is "CHQ 2", the bank's newest posting from before the run. It must again end the
  // chain, with no link to anything the draft posted.
  EXPECT_EQ(books.Account(kBank).last_posting, 4);
  EXPECT_EQ(books.Posting(4).next_posting, 0);

  // The second run on the first run's files prints the same statements.
  keys.depreciation = "E\r";
  ASSERT_EQ(h.Run("LGACCPRD", Keys(keys)).status, 0);
  // The harness keeps adding to one print, so what follows the first run's length is the second
  // run's output.
  EXPECT_EQ(h.Printed().substr(first_print.size()), first_print);
  EXPECT_EQ(books.AccountBytes(), accounts_after_first);
  EXPECT_EQ(books.PostingBytes(), postings_after_first);
}

TEST(ChainRun, FinalRunClosesTheYearAndReversesTheClosingValues) {
  Harness h;
  ChainBooks books = SmallCompany(h);
  books.Write();
  ProductionKeys keys;
  keys.mode = "F";
  keys.closing = kStockAndAccrual;
  ASSERT_EQ(h.Run("LGACCPRD", Keys(keys)).status, 0);
  EXPECT_EQ(h.LogEvents("transfer"), ChainTransfers());
  EXPECT_FALSE(FileExists(books.Path("FYETRANS")));

  // The closing values, reversed, are the only postings of the new year.
  const struct {
    int account;
    double amount;
    std::string reference;
  } reversals[] = {{kTradingStock, -1800, "AC 3  "},
                   {kPurchases, 1800, "AC 23 "},
                   {kRent, -300, "AC 32 "},
                   {kAccruals, 300, "AC 7  "}};
  // The control record and four reversals make 5. Each reference names the contra account: the
  // stock of 1800 in account 23 was set against purchases, account 3, so its reversal reads "AC 3"
  // and that of purchases "AC 23", padded to six characters.
  EXPECT_EQ(books.LastRecord(), 5);
  std::map<int, double> reversed;
  int record = 2;
  for (const auto& r : reversals) {
    const StoredPosting posting = books.Posting(record);
    EXPECT_EQ(posting.reference, r.reference);
    EXPECT_DOUBLE_EQ(posting.amount, r.amount);
    EXPECT_FLOAT_EQ(posting.date, 870315);
    EXPECT_EQ(books.Account(r.account).first_posting, record);
    reversed[r.account] = r.amount;
    ++record;
  }
  for (int n = 1; n <= CompanyAccountCount({}); ++n) {
    const StoredAccount account = books.Account(n);
    // The reversals must be the whole difference between the two amounts: rent stands 300 below
    // its brought-forward balance, and an account without a reversal has both equal.
    EXPECT_DOUBLE_EQ(account.brought_forward + reversed[n], account.balance)
        << "account " << n;
    if (reversed.count(n) == 0) {
      EXPECT_EQ(account.first_posting, 0);
    }
  }
  // The statements were closed into reserves; the assets rolled in.
  EXPECT_DOUBLE_EQ(books.Account(kSales).brought_forward, 0);
  // Value 8000 and acquisitions 2000 make 10000. Depreciation of 25 % for the 348 days from 1
  // April 1986 to 15 March 1987 is 2500 * 348 / 365 = 2383.56, which leaves 7616.44.
  EXPECT_NEAR(books.Account(kMotorValue).brought_forward, 7616.44, 0.005);
  EXPECT_EQ(books.Account(kMotorRate).brought_forward, 0);

  const std::vector<std::string> lines = Trimmed(h.PrintedLines());
  int trial_balances = 0;
  for (const std::string& line : lines)
    trial_balances += line.find("NOMINAL TRIAL BALANCE") != std::string::npos;
  EXPECT_EQ(trial_balances, 2);
  EXPECT_EQ(Columns(LineAt(lines, 6, "TOTAL ASSETS"), 65, 10),
            Columns(LineAt(lines, 6, "TOTAL FUNDS"), 65, 10));
  // The second trial balance adds the balances as held.
  const auto last = std::find_if(lines.rbegin(), lines.rend(), [](auto& l) {
    return l.starts_with("GRAND TOTAL");
  });
  // The search runs backwards, so it stops at the last grand total printed. The assertion has to
  // come before the iterator is dereferenced.
  ASSERT_NE(last, lines.rend());
  EXPECT_EQ(Columns(*last, 41, 10), Columns(*last, 61, 10));
}

TEST(ChainRun, PartnershipOfThreeSharesTheProfit) {
  Harness h;
  h.session.installation_options = std::string(23, 'N') + "Y";
  ChainBooks books = SmallCompany(h, CompanyLayout{3});
  books.Write();
  ProductionKeys keys;
  keys.mode = "F";
  keys.closing = kStockAndAccrual;
  // The shares add up to exactly 100, and the test then checks that no "Total MUST" text is on the
  // screen.
  keys.shares = "1\r33.33\r2\r33.33\r3\r33.34\rE\r";
  ASSERT_EQ(h.Run("LGACCPRD", Keys(keys)).status, 0);
  EXPECT_EQ(h.LogEvents("transfer"),
            (std::vector<std::string>{"transfer LGACCPRD", "transfer LGTRADE",
                                      "transfer LGPROFIT", "transfer LGBALSHT",
                                      "transfer LGBALPTN", "transfer LGASSETS",
                                      "transfer LGMENU", "transfer TOPMENU"}));
  EXPECT_EQ(h.ScreenText().find("Total MUST"), std::string::npos);
  // -8316.44 to appropriate: 33.33 % twice rounded, the rest to the last.
  EXPECT_DOUBLE_EQ(books.Account(Partner(1)).brought_forward, -2771.87);
  EXPECT_DOUBLE_EQ(books.Account(Partner(2)).brought_forward, -2771.87);
  EXPECT_DOUBLE_EQ(books.Account(Partner(3)).brought_forward, -2772.70);
  EXPECT_FLOAT_EQ(books.Account(Partner(3)).rate, 33.34f);
  const std::vector<std::string> lines = Trimmed(h.PrintedLines());
  // The capital is held as a credit, -2772.70, but printed without a sign, right-aligned in ten
  // columns.
  EXPECT_EQ(Columns(LineAt(lines, 6, "PARTNER 3"), 65, 10), "   2772.70");
  EXPECT_EQ(Columns(LineAt(lines, 6, "PARTNERSHIP CAPITAL ACCOUNTS"), 65, 10),
            "   8316.44");
}

// LGASSETS needs the work file whole and written for this run.
struct WorkFileCase {
  std::string name;
  std::string mode;  // "D" or "F"
  // Damages or removes the work file at the given path just before LGASSETS reads it.
  std::function<void(const std::string& path)> spoil;
  // A part of the refusal's log line, not the whole of it.
  std::string message;
};

// GoogleTest finds this by its name and argument types, and shows the case name when a test fails.
void PrintTo(const WorkFileCase& c, std::ostream* out) { *out << c.name; }

class SpoiltWorkFile : public ::testing::TestWithParam<WorkFileCase> {};

std::string Content(const std::string& path) {
  return ReadTextFile(path).value_or("");
}

void Replace(const std::string& path, const std::string& content) {
  WriteTextFile(path, content);
}

// Puts a wrapper in the place of LGASSETS that spoils the work file, takes the ledger's bytes and
// only then calls the real program. The comparison thus covers what happens from LGASSETS onwards,
// not the postings made by the programs before it.
TEST_P(SpoiltWorkFile, LeavesTheLedgerAsItIs) {
  Harness h;
  ChainBooks books = SmallCompany(h);
  books.Write();
  std::vector<std::uint8_t> accounts_before;
  std::vector<std::uint8_t> postings_before;
  h.registry.Register(LGASSETS, [&](Context& context) {
    // A draft run holds what it posted, and its work file, until it ends:
    // the ledger as the run has left it and the work file are in the
    // folder first.
    ChainRun(context).Land();
    GetParam().spoil(books.Path("FYETRANS"));
    accounts_before = books.AccountBytes();
    postings_before = books.PostingBytes();
    ScheduleOfAssets(context);
  });
  ProductionKeys keys;
  keys.mode = GetParam().mode;
  keys.closing = kStockAndAccrual;
  keys.after = " E\rE\r";  // a key for the message, then the menus
  const SessionResult spoilt = h.Run("LGACCPRD", Keys(keys));
  ASSERT_EQ(spoilt.status, 0) << spoilt.message;
  EXPECT_NE(h.ScreenText().find("MAIN MENU"), std::string::npos);
  EXPECT_EQ(books.AccountBytes(), accounts_before);
  EXPECT_EQ(books.PostingBytes(), postings_before);
  const std::vector<std::string> refused = h.LogEvents("refused");
  // There must be exactly one refusal, and the check has to stop the test on failure because
  // refused[0] is read next.
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_NE(refused[0].find(GetParam().message), std::string::npos)
      << refused[0];
  EXPECT_EQ(h.LogEvents("transfer").back(), "transfer TOPMENU");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpoiltWorkFile,
    ::testing::Values(
        WorkFileCase{"Missing", "D",
                     [](const std::string& path) { DeleteFile(path); },
                     "it is missing"},
        WorkFileCase{"CutShort", "D",
                     [](const std::string& path) {
                       std::string text = Content(path);
                       std::size_t end = 0;
                       for (int line = 0; line < 20; ++line)
                         end = text.find('\n', end) + 1;
                       Replace(path, text.substr(0, end));
                     },
                     "cut short"},
        WorkFileCase{"WrittenForFewerAccounts", "D",
                     [](const std::string& path) {
                       std::string text = Content(path);
                       const std::size_t second = text.find('\n') + 1;
                       text.erase(second, text.find('\n', second) + 1 - second);
                       Replace(path, text);
                     },
                     "written for 39 accounts; the ledger has 40"},
        WorkFileCase{"Unreadable", "D",
                     [](const std::string& path) {
                       std::string text = Content(path);
                       const std::size_t third =
                           text.find('\n', text.find('\n') + 1) + 1;
                       text.insert(third, "x y z\n");
                       Replace(path, text);
                     },
                     "line 3 is not a readable account line"},
        WorkFileCase{"FinalFileInADraftRun", "D",
                     [](const std::string& path) { Replace(path, "END\n"); },
                     "written by a final run"},
        WorkFileCase{
            "DraftFileInAFinalRun", "F",
            [](const std::string& path) { Replace(path, "3\n0 0 0\nEND\n"); },
            "written by a draft run"},
        WorkFileCase{"FinalFileNamingNoAccount", "F",
                     [](const std::string& path) {
                       // Without partners the ledger ends at account 40, so 41 is the first number
                       // that has no account.
                       Replace(path, "41 870315 \"AC 1  \" 5\nEND\n");
                     },
                     "account 41"}));

}  // namespace
}  // namespace books::testing
