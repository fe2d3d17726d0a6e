// LGACCPRD on its own: the start, the closing values screen, the list of
// adjustments, the percentage screens and the depreciation, up to the
// transfer to LGTRADE (a stand-in that ends the session).
#include <gtest/gtest.h>

#include "storage/text_file.h"
#include "tests/chain/chain_books.h"
#include "tests/chain/chain_keys.h"
#include "yearend/work_file.h"

namespace books::testing {
namespace {

using namespace company;

// Each test builds a small company in its own harness, changes the books in memory if the case
// needs it, and then calls Run, which writes them out and plays a key script to LGACCPRD. A run
// that gets as far as LGTRADE ends there with status 0. A script that ends while the program still
// wants a key gives 3, so the status tells how far a run came.
class AccountsStart : public ::testing::Test {
 protected:
  AccountsStart() : books(SmallCompany(h)) {
    h.registry.Register(LGTRADE, LandAndEndSession);
  }
  // Runs LGACCPRD with the keys; the chain stops at LGTRADE.
  SessionResult Run(const std::string& keys) {
    // Written at the start of the run, so what a test drops, posts or rates on the books
    // beforehand is in the files LGACCPRD opens.
    books.Write();
    accounts_before = books.AccountBytes();
    postings_before = books.PostingBytes();
    return h.Run("LGACCPRD", keys);
  }
  SessionResult Run(ProductionKeys keys) {
    // The programs after LGTRADE never run here, so their keys are taken out of the script. The
    // struct comes by value, which leaves the caller's copy as it was.
    keys.after = "";
    return Run(Keys(keys));
  }
  YearEndFile WorkFile() {
    const Outcome<YearEndFile> read =
        ReadYearEndFile(h.platform().disk, h.session);
    // EXPECT lets the test go on after a failure, so an unreadable file is reported here and an
    // empty one handed back instead of asking a failed read for its value.
    EXPECT_TRUE(read.ok()) << read.reason();
    return read.ok() ? read.value() : YearEndFile{};
  }
  std::vector<std::string> Printed() { return Trimmed(h.PrintedLines()); }
  void ExpectNothingChanged() {
    EXPECT_EQ(books.AccountBytes(), accounts_before);
    EXPECT_EQ(books.PostingBytes(), postings_before);
    EXPECT_FALSE(FileExists(books.Path("FYETRANS")));
  }

  // Must stay declared above books: members are built in this order, and the books are made from
  // the harness.
  Harness h;
  ChainBooks books;
  std::vector<std::uint8_t> accounts_before;
  std::vector<std::uint8_t> postings_before;
};

// The start -------------------------------------------------------------

TEST_F(AccountsStart, RefusesAChartWithoutTheAccountsTheChainPostsTo) {
  const std::pair<const char*, const char*> cases[] = {
      {"ZD", "no ZD account (the trading account result)"},
      {"ZC", "no ZC account (the reserves)"},
      {"ZE", "no ZE account (the depreciation expense)"}};
  for (const auto& [code, message] : cases) {
    Harness run;
    ChainBooks chart = SmallCompany(run);
    chart.Drop(code).Write();
    const std::vector<std::uint8_t> before = chart.AccountBytes();
    // The one key dismisses the refusal. The run then passes to LGMENU, where the script has
    // nothing left, hence 3 and not 0.
    EXPECT_EQ(run.Run("LGACCPRD", " ").status, 3);
    const std::vector<std::string> refused = run.LogEvents("refused");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].find(message), std::string::npos) << refused[0];
    EXPECT_EQ(run.LogEvents("transfer").back(), "transfer LGMENU");
    EXPECT_EQ(chart.AccountBytes(), before);
    EXPECT_FALSE(FileExists(chart.Path("FYETRANS")));
  }
}

// The chart without ZE is refused in the test above. With DA and DD gone as well there is nothing
// to depreciate, so the same gap no longer stops the run.
TEST_F(AccountsStart, DepreciationExpenseIsNotNeededWithoutAssetGroups) {
  books.Drop("ZE").Drop("DA").Drop("DD");
  ProductionKeys keys;
  EXPECT_EQ(Run(keys).status, 0);
  EXPECT_EQ(h.LogEvents("transfer").back(), "transfer LGTRADE");
}

TEST_F(AccountsStart, BackingOutChangesNothing) {
  // Two ways out before the start is complete: N straight after the first answer, and E where the
  // other scripts type the start of the period. Each has a harness of its own, so the transfer and
  // files checked belong to that script alone.
  for (const std::string& keys :
       {std::string("y") + "N", std::string("YD\r") + "E\r"}) {
    Harness run;
    ChainBooks chart = SmallCompany(run);
    chart.Write();
    const std::vector<std::uint8_t> before = chart.AccountBytes();
    run.Run("LGACCPRD", keys);
    EXPECT_EQ(run.LogEvents("transfer").back(), "transfer LGMENU") << keys;
    EXPECT_EQ(chart.AccountBytes(), before);
    EXPECT_FALSE(FileExists(chart.Path("FYETRANS")));
  }
}

TEST_F(AccountsStart, ShowsTheWarningUnlessOption33IsN) {
  // With no keys the run stops at its first question, which leaves the opening screen there to be
  // read.
  Run(std::string(""));
  EXPECT_NE(h.Row(13).find("WARNING"), std::string::npos);
  EXPECT_EQ(h.Schemes(15).substr(19, 43), std::string(43, 'R'));
  Harness quiet;
  // Thirty-two Ys fill the options before it, so the N is the 33rd character.
  quiet.session.installation_options = std::string(32, 'Y') + "N";
  SmallCompany(quiet).Write();
  quiet.Run("LGACCPRD", "");
  EXPECT_EQ(quiet.Row(13).find("WARNING"), std::string::npos);
}

TEST_F(AccountsStart, StartOfPeriodMustComeBeforeToday) {
  ProductionKeys keys;
  // Today is 15.03.87 in these runs. The day itself, an empty answer and the day after are each
  // refused with a bell, and 01.04.86 is then taken: three bells in all.
  keys.start = "150387\r\r160387\r010486";
  EXPECT_EQ(Run(keys).status, 0);
  EXPECT_EQ(h.Bells(), 3);
  EXPECT_EQ(h.session.accounts_mode, "DRAFT");
}

TEST_F(AccountsStart, ARefusedStartLeavesNothingBesideTheFieldAskingAgain) {
  books.Write();
  EXPECT_EQ(h.Run("LGACCPRD", "YF\r160387\r").status, 3);
  EXPECT_EQ(h.Bells(), 1);
  const std::string row = h.Row(11);
  // From column 50 on, only blanks and the underscores of the empty field may remain. A leftover
  // digit of the refused date or a piece of its message would fail here.
  EXPECT_EQ(row.find_first_not_of(" _", 50), std::string::npos) << row;
}

TEST_F(AccountsStart, NoClosingValuesLeaveJustTheSnapshot) {
  books.Post(kBank, 25, "CHQ 9");
  ProductionKeys keys;
  ASSERT_EQ(Run(keys).status, 0);
  const YearEndFile file = WorkFile();
  EXPECT_TRUE(file.has_snapshot);
  // The company's own posting and the cheque. The depreciation this run posts is not counted, as
  // the snapshot is taken before it.
  EXPECT_EQ(file.posting_count, 2);
  ASSERT_EQ(file.accounts.size(), static_cast<std::size_t>(kLastOwn));
  EXPECT_EQ(file.accounts[kBank - 1], (AccountSnapshot{2425, 2, 2}));
  EXPECT_TRUE(file.postings.empty());
  EXPECT_EQ(Printed().size(), 0u);
}

// Closing values -----------------------------------------------------------

TEST_F(AccountsStart,
       LaterEntriesReplaceEarlierOnesAndOnlyValuesAboveZeroPost) {
  ProductionKeys keys;
  keys.mode = "F";
  // Item, account and value, as typed. The second entry for account 23 cancels the first, and -5
  // and 0 cancel their own lines, which leaves 1800 + 0.50 + 120.25 = 1920.75 as the total. Work
  // in progress has no account to type, since both its sides are fixed.
  keys.closing = {{1, "23", "1000"}, {1, "23", "1800"}, {1, "24", "-5"},
                  {4, "7", "0"},     {3, "", ".50"},    {5, "9", "120.25"}};
  ASSERT_EQ(Run(keys).status, 0);
  const std::vector<std::string> list =
      Section(Printed(), "LINE        TYPE", "TOTAL");
  const std::vector<std::string> expected = {
      "LINE        TYPE             DEBIT A/C         CREDIT A/C          "
      "AMOUNT",
      std::string(79, '-'),
      " 1    TRADING STOCK             23                 3         "
      "** CANCELLED **",
      " 2    TRADING STOCK             23                 3              "
      "1800.00",
      " 3    TRADING STOCK             24                 4         "
      "** CANCELLED **",
      " 4    ACCRUED EXPENSE           7                  32        "
      "** CANCELLED **",
      " 5    WORK IN PROGRESS          26                 1                 "
      "0.50",
      " 6    PREPAID EXPENSE           28                 9               "
      "120.25",
      std::string(79, '-'),
      "          TOTAL                                                   "
      "1920.75"};
  EXPECT_EQ(list, expected);
  // Each value that stands makes a pair, the debit first and then the same amount negative. The
  // reference of each half names the account of the other half, padded to six characters.
  EXPECT_EQ(WorkFile().postings,
            (std::vector<YearEndPosting>{{23, 870315, "AC 3  ", 1800},
                                         {3, 870315, "AC 23 ", -1800},
                                         {26, 870315, "AC 1  ", 0.5},
                                         {1, 870315, "AC 26 ", -0.5},
                                         {28, 870315, "AC 9  ", 120.25},
                                         {9, 870315, "AC 28 ", -120.25}}));
  EXPECT_DOUBLE_EQ(books.Account(kTradingStock).balance, 3300);
  // One posting was there before, three values add two each, and depreciation adds two: 1 + 6 + 2
  // = 9.
  EXPECT_EQ(books.LastRecord(), 9);  // and the motor depreciation
}

TEST_F(AccountsStart, WrongAccountsAreAskedForAgain) {
  // Not a trading stock account, then no account at all, then one that is.
  ASSERT_EQ(Run(std::string("YD\r010486\r") + "\r" + "1\r5\r" + "99\r" + "C\r" +
                "\r23\r10\rE\rE\r")
                .status,
            0);
  // The C and the Enter after it ring no bell. By then item 1 has been chosen, so an empty answer
  // has something to repeat, which the very first Enter had not.
  EXPECT_EQ(h.Bells(), 3);  // Enter before any item, account 5, account 99
  EXPECT_EQ(WorkFile().postings.size(), 2u);
}

TEST_F(AccountsStart, WrongCategoryIsNamed) {
  Run(std::string("YD\r010486\r1\r5\r"));
  // The blanks at the end are part of the check: nothing of an earlier, longer message may show
  // behind this one.
  EXPECT_EQ(h.Row(23).substr(0, 50),
            "Account 5 is not a valid TRADING STOCK account    ");
}

struct MissingContraCase {
  std::string drop;
  int item;
  std::string message;
};

TEST_F(AccountsStart, ItemWithoutItsContraAccountIsRefused) {
  const MissingContraCase cases[] = {
      {"XB", 2,
       "The chart of accounts has no XB account to take CONSUMABLE STOCK "
       "entries"},
      {"ZA", 3, "The chart of accounts has no WORK IN PROGRESS account (ZA)"},
      {"GB", 4,
       "The chart of accounts has no GB account to take ACCRUED EXPENSE "
       "entries"}};
  for (const MissingContraCase& c : cases) {
    Harness run;
    ChainBooks chart = SmallCompany(run);
    chart.Drop(c.drop).Write();
    run.registry.Register(LGTRADE, LandAndEndSession);
    const std::string item = std::to_string(c.item);
    // The script ends with the item number, so the refusal has to come before an account is asked
    // for.
    EXPECT_EQ(run.Run("LGACCPRD", "YD\r010486\r" + item + "\r").status, 3);
    EXPECT_EQ(run.Row(23).substr(0, c.message.size()), c.message);
    EXPECT_EQ(run.Bells(), 1);
  }
}

TEST_F(AccountsStart, TradingStockFallsBackToDirectCostsWithoutPurchases) {
  books.Drop("BA");
  ProductionKeys keys;
  keys.closing = {{1, "24", "100"}};
  ASSERT_EQ(Run(keys).status, 0);
  // Account 24 normally has account 4 as its other side, as the list of adjustments above shows.
  // With BA dropped, account 5 takes its place.
  EXPECT_EQ(WorkFile().postings[0],
            (YearEndPosting{24, 870315, "AC 5  ", 100}));
}

TEST_F(AccountsStart, AccountWithoutAMatchingContraAccountIsRefused) {
  // Two accrual accounts: account 19, eighth of its category, has no match.
  books.Drop("GB").Category("GB", 32, 33);
  Run(std::string("YD\r010486\r4\r19\r"));
  const std::string message =
      "Account 19 has no matching GB account for ACCRUED EXPENSE";
  EXPECT_EQ(h.Row(23).substr(0, message.size()), message);
  EXPECT_EQ(h.Bells(), 1);
}

TEST_F(AccountsStart, FiftyLinesAtMost) {
  std::string keys = "YD\r010486\r";
  // Item 4, account 7, value 1, fifty times over. Cancelled lines still take up room, so the limit
  // counts lines entered, not values that stand.
  for (int i = 1; i <= 50; ++i) keys += "4\r7\r1\r";
  keys += "4\r";  // the 51st
  EXPECT_EQ(Run(keys).status, 3);
  EXPECT_EQ(h.Bells(), 1);
  EXPECT_EQ(h.Row(23).substr(0, 52),
            "No more than 50 closing values can be entered: press");
  // The same script with two more answers: the first E ends the list, the second leaves the
  // depreciation percentages.
  EXPECT_EQ(h.Run("LGACCPRD", keys + "E\rE\r").status, 0);
  const std::vector<std::string> lines = Printed();
  EXPECT_NE(LineAt(lines, 1, " 50"), "");
  EXPECT_EQ(LineAt(lines, 1, " 51"), "");
  EXPECT_EQ(WorkFile().postings.size(), 2u);  // the 50th replaced the others
}

TEST_F(AccountsStart, EnterRepeatsTheItemOnTheOtherRow) {
  // The empty answer after the 5 stands for item 1 again, so 24 is taken as another trading stock
  // account.
  ASSERT_EQ(Run(std::string("YD\r010486\r1\r23\r5\r\r24\r6\r")).status, 3);
  EXPECT_EQ(h.Row(9).substr(29, 2), "23");
  EXPECT_EQ(h.Row(10).substr(29, 2), "24");
}

// Depreciation and profit shares --------------------------------------------

TEST_F(AccountsStart, DepreciationForThePeriod) {
  // 348 days from 01.04.86 to 15.03.87; a credit base gives a debit. The
  // amounts are posted in pence, rounded as the statements round:
  // 10000 x 25% x 348 / 365 = 2383.5616... and 100 x 10% x 348 / 365 =
  // 9.5342...
  books.Balance(kEquipmentValue, -100).Rate(kEquipmentValue + 3, 10);
  ProductionKeys keys;
  ASSERT_EQ(Run(keys).status, 0);
  EXPECT_NEAR(books.Account(kMotorRate).balance, -2383.56, 1e-9);
  EXPECT_NEAR(books.Account(kEquipmentValue + 3).balance, 9.53, 1e-9);
  // One expense account takes both groups, so it ends with the net of the two: 2383.56 - 9.53 =
  // 2374.03.
  EXPECT_NEAR(books.Account(kDepreciation).balance, 2383.56 - 9.53, 1e-9);
  EXPECT_EQ(books.Posting(2).reference, "AC 11 ");
  EXPECT_EQ(books.Posting(3).reference, "AC 11 ");
}

TEST_F(AccountsStart, NoDepreciationBelowACentOrWithoutARate) {
  books.Balance(kMotorValue, 1).Balance(kMotorValue + 1, 0);
  // 1 x 0.001% x 348 / 365 is about 0.00001, far below a penny. The equipment has a value of 5000
  // but no rate, so neither group posts and only the company's own posting remains.
  books.Rate(kMotorRate, 0.001f);
  books.Balance(kEquipmentValue, 5000);
  ProductionKeys keys;
  ASSERT_EQ(Run(keys).status, 0);
  EXPECT_EQ(books.LastRecord(), 1);
}

// The penny test is made on the amount before rounding, the posting on the
// amount after it.
TEST(Depreciation, APennyBeforeRoundingIsPostedInPence) {
  struct Case {
    double cost;
    std::string start;
    double posted;  // 0: nothing posted
  };
  // The first two amounts would both round to 0.01, yet they post nothing, because the unrounded
  // amount is what must reach a penny.
  const Case cases[] = {
      {0.30, "240484", 0},     // 1055 days: 0.0087, not 0.01
      {1.00, "010486", 0},     // 348 days: 0.0095
      {1.06, "010486", 0.01},  // 0.0101
  };
  for (const Case& c : cases) {
    Harness h;
    ChainBooks books = SmallCompany(h);
    books.Balance(kMotorValue, c.cost).Balance(kMotorValue + 1, 0);
    books.Rate(kMotorRate, 1).Write();
    h.registry.Register(LGTRADE, LandAndEndSession);
    ProductionKeys keys;
    keys.start = c.start;
    keys.after = "";
    ASSERT_EQ(h.Run("LGACCPRD", Keys(keys)).status, 0) << c.cost;
    // One posting is the company's own. Depreciation adds a pair, never a single record, so the
    // count is 1 or 3.
    EXPECT_EQ(books.LastRecord(), c.posted == 0 ? 1 : 3) << c.cost;
    EXPECT_NEAR(books.Account(kMotorRate).balance, -c.posted, 1e-9) << c.cost;
    EXPECT_NEAR(books.Account(kDepreciation).balance, c.posted, 1e-9) << c.cost;
  }
}

TEST_F(AccountsStart, DepreciationRatesAreAmended) {
  ProductionKeys keys;
  keys.depreciation = "3\r1\rx\r12.5\r12.50\rE\r";
  ASSERT_EQ(Run(keys).status, 0);
  EXPECT_FLOAT_EQ(books.Account(kMotorRate).rate, 12.5f);
  EXPECT_EQ(h.Row(7).substr(27, 24), "DEPRECIATION PERCENTAGES");
  EXPECT_EQ(h.Row(11).substr(0, 1), "1");
  EXPECT_EQ(h.Row(11).substr(19, 18), "MOTOR DEPRECIATION");
  EXPECT_EQ(h.Row(11).substr(59, 10), "     12.50");
  EXPECT_EQ(h.Row(12).substr(59, 10), "      0.00");
}

struct SharesCase {
  std::string keys;
  // True when the final E is accepted and the run reaches LGTRADE; otherwise the screen stays up
  // with its message until the keys run out.
  bool leaves;
};

TEST(ProfitShares, MustAddUpToAHundredAtTwoDecimals) {
  // 50 + 50 and 33.33 + 33.33 + 33.34 make 100.00. The refused ones make 110 and 99.99, the latter
  // a single hundredth short.
  const SharesCase cases[] = {{"1\r50\r2\r50\r3\r0\rE\r", true},
                              {"1\r60\r2\r50\r3\r0\rE\r", false},
                              {"1\r33.33\r2\r33.33\r3\r33.34\rE\r", true},
                              {"1\r33.33\r2\r33.33\r3\r33.33\rE\r", false}};
  for (const SharesCase& c : cases) {
    Harness h;
    SmallCompany(h, CompanyLayout{3}).Write();
    h.registry.Register(LGTRADE, LandAndEndSession);
    const SessionResult result =
        h.Run("LGACCPRD", "YD\r010486\rE\rE\r" + c.keys);
    EXPECT_EQ(result.status, c.leaves ? 0 : 3) << c.keys;
    EXPECT_EQ(h.Row(23).find("Total MUST equal 100%") != std::string::npos,
              !c.leaves)
        << c.keys;
  }
}

TEST(ProfitShares, ASinglePartnerHasNoScreen) {
  Harness h;
  SmallCompany(h).Category("JE", 37, 37).Write();
  h.registry.Register(LGTRADE, LandAndEndSession);
  // No E is given for a shares screen. If one appeared, the script would run out there and the
  // status would be 3.
  EXPECT_EQ(h.Run("LGACCPRD", "YD\r010486\rE\rE\r").status, 0);
}

// Twenty-two partners, all but the last at 4 %.
ChainBooks TwentyTwoPartners(Harness& h) {
  ChainBooks books = SmallCompany(h, CompanyLayout{22});
  // 21 x 4 = 84, so the last partner needs 16 for the shares to reach 100. Until it is typed, the
  // screen cannot be left.
  for (int p = 1; p <= 21; ++p) books.Rate(Partner(p), 4);
  books.Write();
  h.registry.Register(LGTRADE, LandAndEndSession);
  return books;
}

TEST(ProfitShares, MoreThanElevenPartnersArePaged) {
  // Enter turns the page; line 22 is on the second page's last row.
  const std::string keys = "YD\r010486\rE\rE\r\r\r22\r16\r";
  Harness h;
  ChainBooks books = TwentyTwoPartners(h);
  const SessionResult result = h.Run("LGACCPRD", keys);
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(h.Row(11).substr(0, 2), "12");
  EXPECT_EQ(h.Row(21).substr(0, 2), "22");
  EXPECT_EQ(h.Row(21).substr(59, 10), "     16.00");
  EXPECT_NE(h.Row(24).find("Page 2 of 2"), std::string::npos);
  // Stored once the screen is left, the shares adding up to 100.
  EXPECT_FLOAT_EQ(books.Account(Partner(22)).rate, 0);
  Harness left;
  ChainBooks left_books = TwentyTwoPartners(left);
  EXPECT_EQ(left.Run("LGACCPRD", keys + "E\r").status, 0);
  EXPECT_FLOAT_EQ(left_books.Account(Partner(22)).rate, 16);
}

TEST(DepreciationRates, MoreThanElevenGroupsArePaged) {
  Harness h;
  ChainBooks books(h, 56);
  books.Category("DA", 1, 52).Category("DD", 4, 52, false);
  books.Category("ZE", 53, 53).Category("ZD", 54, 54).Category("ZC", 55, 55);
  books.Write();
  h.registry.Register(LGTRADE, LandAndEndSession);
  // Typing line 13 turns to its page.
  const std::string keys = "YD\r010486\rE\r13\r10.00\r";
  EXPECT_EQ(h.Run("LGACCPRD", keys).status, 3);
  EXPECT_EQ(h.Row(11).substr(0, 2), "12");
  EXPECT_EQ(h.Row(12).substr(0, 2), "13");
  EXPECT_EQ(h.Row(12).substr(59, 10), "     10.00");
  EXPECT_EQ(h.Row(13).substr(0, 2), "  ");
  // Stored once the screen is left.
  EXPECT_FLOAT_EQ(books.Account(52).rate, 0);
  // The whole script is played again from the start, since the first run kept nothing of the 10.00
  // it was given.
  EXPECT_EQ(h.Run("LGACCPRD", keys + "E\r").status, 0);
  EXPECT_FLOAT_EQ(books.Account(52).rate, 10);
}

}  // namespace
}  // namespace books::testing
