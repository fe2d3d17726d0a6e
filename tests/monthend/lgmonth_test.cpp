// LGMONTH end to end, and the ledger sheet it prints.
#include <gtest/gtest.h>

#include "nominal/nominal_ledger.h"
#include "storage/text_file.h"
#include "tests/nominal/flush_printer.h"
#include "tests/nominal/ledger_fixture.h"
#include "tests/posting/posting_keys.h"

namespace books::testing {
namespace {

const std::string kDashes(79, '-');
const std::string kEquals(79, '=');

// Each test starts from a company of 12 accounts, makes its postings through Post, runs LGMONTH on
// a key script and then reads back the files, the printed lines and the event log.
class LgMonthTest : public ::testing::Test {
 protected:
  LgMonthTest() : files(h, 12) {
    std::vector<StoredAccount> accounts;
    for (int n = 1; n <= 12; ++n)
      accounts.push_back(StoredAccount{"ACCOUNT " + std::to_string(n)});
    // Index n - 1 holds account n, so this is account 2, whose opening 50 appears as the previous
    // balance on its sheet; index 6 below is account 7.
    accounts[1].brought_forward = 50;
    accounts[1].balance = 50;
    accounts[6].rate = 12.5f;
    files.WriteAccounts(accounts);
  }
  // Posts through the ledger as the posting programs do.
  void Post(const std::vector<std::tuple<int, float, std::string, double>>&
                postings) {
    // Postings take records from 2 upward, record 1 being the control record. The files are closed
    // at the end so that the program run next opens them itself and starts from what was stored.
    Context context(h.session, h.platform(), "TEST");
    NominalLedger ledger(context, kPostingProgramFiles);
    ledger.OpenAccountFile();
    ledger.OpenPostingFile();
    for (const auto& [n, date, reference, amount] : postings)
      ledger.PostToAccount(n, date, reference, amount);
    h.platform().files.CloseAll();
  }
  // Returns the lines from the sheet's form feed up to the next form feed or the end of the print,
  // or an empty vector when account n has no sheet. The search stops at the first match, so a
  // sheet of several pages gives its first page.
  std::vector<std::string> SheetOf(int n) const {
    // Sheets start with the new-page text; pick the one for account n.
    const std::vector<std::string> lines = h.PrintedLines();
    const std::string tag = "[ACCOUNT NUMBER " + std::to_string(n) + "]";
    std::vector<std::string> sheet;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Searching backwards from position 0 can match only at the start of the line, which makes
      // this a starts-with test.
      if (lines[i].rfind("\f", 0) != 0) continue;
      // The account tag stands two lines below the form feed. The bounds test comes first so that
      // a page cut short at the end of the print is passed over instead of read past.
      if (i + 2 >= lines.size() || lines[i + 2].find(tag) == std::string::npos)
        continue;
      std::size_t end = i + 1;
      while (end < lines.size() && lines[end].rfind("\f", 0) != 0) ++end;
      sheet.assign(lines.begin() + static_cast<long>(i),
                   lines.begin() + static_cast<long>(end));
      break;
    }
    return sheet;
  }
  // Must stay declared before files: members are built in this order, and the constructor of files
  // is handed h.
  Harness h;
  LedgerFiles files;
};

// For account 2 the title padded to 30 and the 18-character tag make 48, so (81 - 48) / 2 - 1
// gives 15 leading blanks; account 12 makes 49 and gets 15 as well. The title must not pass 30
// characters, or the unsigned padding count wraps round.
std::string Heading3(int n) {
  const std::string title = "ACCOUNT " + std::to_string(n);
  const std::string text = title + std::string(30 - title.size(), ' ') +
                           "[ACCOUNT NUMBER " + std::to_string(n) + "]";
  // Centred: an exact half rounds up.
  return std::string(static_cast<std::size_t>((81 - text.size()) / 2 - 1),
                     ' ') +
         text;
}

TEST_F(LgMonthTest, MonthEndWithLedgerSheets) {
  // Account 2 runs from 50 to 150 to 120, account 5 ends at -100, and account 12 has a posting but
  // stays at 0. These three are the accounts that get a sheet.
  Post({{2, 870301, "INV1", 100},
        {5, 870301, "INV1", -100},
        {2, 870302, "PAY", -30},
        {12, 870303, "ZERO", 0}});
  // Account 7 has a rate of 12.5 but no postings, so its stored record is kept here to show that
  // the month end leaves it exactly as it was.
  const auto untouched = StoredRecord(files.AccountPath(), 64, 7);
  // The first Y answers the question whether to continue, the second the one about ledger sheets,
  // and the remaining keys leave through the menus.
  const SessionResult result = h.Run("LGMONTH", "Y\rY\r" + kLeaveSession);
  ASSERT_EQ(result.status, 0) << result.message;
  EXPECT_EQ(h.LogEvents("transfer"),
            (std::vector<std::string>{"transfer LGMONTH", "transfer LGMENU",
                                      "transfer TOPMENU"}));
  // The page text below is written as PAGE 2 from column 71 and its digit, at index 75, is then
  // replaced, so the line expected is PAGE 1.
  const std::vector<std::string> expected = {
      "\f" + std::string(31, ' ') + "TEST COMPANY LTD",
      Columns({{1, "15.03.87"}, {71, "PAGE 2 "}}).replace(75, 1, "1"),
      Heading3(2),
      "",
      kDashes,
      "  DATE    REFERENCE           DEBIT        CREDIT             BALANCE",
      kDashes,
      Columns({{1, "          PREVIOUS BALANCE"}, {60, "     50.00 Dr"}}),
      Columns({{1, "01.03.87"},
               {12, "INV1  "},
               {26, "    100.00"},
               {60, "    150.00 Dr"}}),
      Columns({{1, "02.03.87"},
               {12, "PAY   "},
               {40, "     30.00"},
               {60, "    120.00 Dr"}}),
      kDashes,
      Columns({{1, "          BALANCE FORWARD"}, {60, "    120.00 Dr"}}),
      kEquals,
  };
  EXPECT_EQ(SheetOf(2), expected);
  const std::vector<std::string> sheet5 = SheetOf(5);
  ASSERT_EQ(sheet5.size(), 12u);
  // The balance starts at column 60; a zero balance has three blanks where others have Dr or Cr
  // after a space.
  EXPECT_EQ(sheet5[7].substr(59), "      0.00   ");
  // The credit column starts at column 40. The amount of -100 prints there without its sign, and
  // the balance beside it is marked Cr.
  EXPECT_EQ(sheet5[8].substr(39),
            "    100.00" + std::string(10, ' ') + "    100.00 Cr");
  // A zero posting prints in the debit column.
  const std::vector<std::string> sheet12 = SheetOf(12);
  ASSERT_EQ(sheet12.size(), 12u);
  EXPECT_EQ(sheet12[2], Heading3(12));
  EXPECT_EQ(sheet12[8].substr(25),
            "      0.00" + std::string(24, ' ') + "      0.00   ");
  // A sheet is 8 heading lines, its postings and 3 closing lines. Account 2 has two postings and
  // the others one each, so 13 + 12 + 12 = 37.
  EXPECT_EQ(h.PrintedLines().size(), 3 * 12u + 1);  // three sheets
  // Rolled over: chains emptied, balances carried forward.
  const std::vector<std::pair<int, double>> balances = {
      {2, 120}, {5, -100}, {12, 0}};
  // The closing balance becomes the balance brought forward, so account 2 goes from 50 brought
  // forward to 120.
  for (const auto& [n, balance] : balances) {
    const StoredAccount a = files.Account(n);
    EXPECT_EQ(a.first_posting, 0) << n;
    EXPECT_EQ(a.last_posting, 0) << n;
    EXPECT_DOUBLE_EQ(a.balance, balance) << n;
    EXPECT_DOUBLE_EQ(a.brought_forward, balance) << n;
  }
  EXPECT_EQ(StoredRecord(files.AccountPath(), 64, 7), untouched);
  // A last_record of 1 means that no posting record is in use. The four postings took records 2 to
  // 5, which is why ZERO can still be read from record 5.
  EXPECT_EQ(files.Control().last_record, 1);
  // The posting records stay in the file until overwritten.
  EXPECT_EQ(files.Posting(5).reference, "ZERO  ");
}

TEST_F(LgMonthTest, MonthEndWithoutLedgerSheets) {
  Post({{3, 870301, "A", 10}, {4, 870301, "A", -10}});
  // The N skips the printing only; the accounts are rolled over just as with sheets.
  const SessionResult result = h.Run("LGMONTH", "Y\rN\r" + kLeaveSession);
  ASSERT_EQ(result.status, 0) << result.message;
  EXPECT_EQ(h.Printed(), "");
  EXPECT_DOUBLE_EQ(files.Account(3).brought_forward, 10);
  EXPECT_DOUBLE_EQ(files.Account(4).brought_forward, -10);
  EXPECT_EQ(files.Account(3).first_posting, 0);
  EXPECT_EQ(files.Control().last_record, 1);
  // The month end's date, kept beside the ledger for the stock movements.
  EXPECT_EQ(ReadBytes(h.Dir().File("MONTHEND")), "870315\n");
}

TEST_F(LgMonthTest, NoScreenMessageWithoutSheets) {
  Post({{3, 870301, "A", 10}});
  // The keys run out at the menu that follows the month end.
  EXPECT_EQ(h.Run("LGMONTH", "Y\rN\r").status, 3);
  // Status 3 tells that the keys ran out. By then control had passed to LGMENU, so the month end
  // was already complete and last_record is back at 1.
  EXPECT_EQ(h.LogEvents("transfer").back(), "transfer LGMENU");
  EXPECT_EQ(files.Control().last_record, 1);
}

TEST_F(LgMonthTest, SheetMessageOnScreen) {
  Post({{3, 870301, "A", 10}});
  // Stop inside the sheet: the printer is reached, the keys are not.
  h.registry.Register(LGMENU, [](Context&) { throw KeysExhausted{}; });
  h.Run("LGMONTH", "Y\rY\r");
  EXPECT_EQ(h.Row(15).substr(22, 36), "Printing ledger sheet for account 3 ");
}

TEST_F(LgMonthTest, DecliningChangesNothing) {
  Post({{3, 870301, "A", 10}});
  const auto accounts = ReadBytes(files.AccountPath());
  const auto postings = ReadBytes(files.PostingPath());
  // N and E each decline at once. X and the lower-case y are refused with a bell apiece before N
  // is taken, which makes the two bells counted after the loop.
  for (const std::string keys : {"N\r", "E\r", "X\ry\rN\r"}) {
    h.Run("LGMONTH", keys + kLeaveSession);
    EXPECT_EQ(ReadBytes(files.AccountPath()), accounts) << keys;
    EXPECT_EQ(ReadBytes(files.PostingPath()), postings) << keys;
    EXPECT_EQ(h.LogEvents("transfer").back(), "transfer TOPMENU");
    EXPECT_FALSE(FileExists(h.Dir().File("MONTHEND"))) << keys;
  }
  EXPECT_EQ(h.Bells(), 2);
  EXPECT_EQ(h.Printed(), "");
}

TEST_F(LgMonthTest, SheetQuestionTakesOnlyYesOrNo) {
  // E declines the first question but is refused at this one, as X is. With no keys left the run
  // stops with the question still on row 7.
  EXPECT_EQ(h.Run("LGMONTH", "Y\rE\rX\r").status, 3);
  EXPECT_EQ(h.Bells(), 2);
  EXPECT_EQ(h.Row(7).substr(22, 35), "Do you want to print ledger sheets ");
}

TEST_F(LgMonthTest, WarningUnlessOptionThirtyThreeIsN) {
  EXPECT_EQ(h.Run("LGMONTH", "").status, 3);
  EXPECT_EQ(h.Row(9).substr(24, 40),
            "** ALL OTHER USERS MUST NOW SHUT DOWN **");
  EXPECT_EQ(h.Row(13).substr(24, 40),
            "** CORRUPT ....                       **");
  EXPECT_EQ(h.Schemes(9).substr(24, 40), std::string(40, 'B'));
  EXPECT_EQ(h.Row(7).substr(30, 20), "Continue Month End? ");
  EXPECT_NE(h.Row(5).find("NOMINAL MONTH END"), std::string::npos);

  // A second harness keeps this run apart from the screen and files of the first.
  Harness quiet;
  LedgerFiles quiet_files(quiet, 3);
  // Option 33 is the character at index 32, so 32 blanks go in front of the N.
  quiet.session.installation_options = std::string(32, ' ') + "N";
  EXPECT_EQ(quiet.Run("LGMONTH", "").status, 3);
  for (int row = 9; row <= 13; ++row)
    EXPECT_EQ(quiet.Row(row), std::string(80, ' ')) << row;
}

TEST_F(LgMonthTest, SheetRunsOntoFurtherPages) {
  // 101 postings of 1.00 to account 3: 50 on page 1, 50 on page 2, one on
  // page 3.
  std::vector<std::tuple<int, float, std::string, double>> postings;
  for (int i = 1; i <= 101; ++i) postings.emplace_back(3, 870301, "P", 1);
  Post(postings);
  ASSERT_EQ(h.Run("LGMONTH", "Y\rY\r" + kLeaveSession).status, 0);
  const std::vector<std::string> lines = h.PrintedLines();
  // Three headings of 8 lines, 101 posting lines, 3 end lines.
  ASSERT_EQ(lines.size(), 3 * 8 + 101 + 3u);
  EXPECT_EQ(lines[8 + 49].substr(59), "     50.00 Dr");
  const std::size_t page2 = 8 + 50;
  EXPECT_EQ(lines[page2].substr(0, 1), "\f");
  EXPECT_EQ(lines[page2 + 1].substr(70), "PAGE 2 ");
  EXPECT_EQ(lines[page2 + 2], Heading3(3));
  // The continuation text takes the fourth heading line, which is blank on a first page, so every
  // page keeps 8 heading lines and the same room for postings.
  EXPECT_EQ(lines[page2 + 3], std::string(34, ' ') + "(CONTINUED)");
  EXPECT_EQ(lines[page2 + 7].substr(0, 26), "          PREVIOUS BALANCE");
  // A further page opens with the running balance reached on the page before: 50 here and 100 on
  // page 3.
  EXPECT_EQ(lines[page2 + 7].substr(59), "     50.00 Dr");
  const std::size_t page3 = page2 + 8 + 50;
  EXPECT_EQ(lines[page3 + 1].substr(70), "PAGE 3 ");
  EXPECT_EQ(lines[page3 + 7].substr(59), "    100.00 Dr");
  EXPECT_EQ(lines[page3 + 8].substr(59), "    101.00 Dr");
  EXPECT_EQ(lines[page3 + 10].substr(59), "    101.00 Dr");
}

// The accounts are rolled over in the files at the month end's commit:
// by its first write every sheet has been handed on to the printer, and
// the files still hold the month.
TEST_F(LgMonthTest, EverySheetReachesThePrinterBeforeTheAccountsAreRolledOver) {
  Post({{3, 870301, "A", 10}, {4, 870301, "B", -10}});
  const std::string accounts = ReadBytes(files.AccountPath());
  FlushRecordingPrinter printer;
  h.platform().printer = &printer;
  std::vector<std::string> delivered_at_commit;
  h.platform().files.SetFaultHook([&](FileOperation op, int file, long) {
    // Testing for an empty list confines the check to the first write once a delivery has been
    // noted; by later writes the account file may rightly have changed.
    if (op == FileOperation::kWrite && file == 0 &&
        delivered_at_commit.empty()) {
      EXPECT_EQ(ReadBytes(files.AccountPath()), accounts);
      delivered_at_commit = printer.flushed;
    }
    return false;
  });
  ASSERT_EQ(h.Run("LGMONTH", "Y\rY\r" + kLeaveSession).status, 0);
  // Two small sheets are handed on in one piece, not one a sheet.
  ASSERT_EQ(delivered_at_commit.size(), 1u);
  const std::string& sheets = delivered_at_commit.back();
  EXPECT_NE(sheets.find("[ACCOUNT NUMBER 3]"), std::string::npos);
  EXPECT_NE(sheets.find("[ACCOUNT NUMBER 4]"), std::string::npos);
  // The one delivery equals the whole output, so nothing more was printed once the commit had
  // begun.
  EXPECT_EQ(sheets, printer.Output());
  EXPECT_NE(ReadBytes(files.AccountPath()), accounts);
}

// A printer that cannot take the sheets stops the month end before its
// commit: nothing is rolled over, and the month end can be run again.
TEST_F(LgMonthTest, APrinterThatFailsLeavesTheMonthOpen) {
  // Takes text as usual and fails only when it is to be delivered, so the fault comes after the
  // sheets have been made up.
  class FailingPrinter : public MemoryPrinter {
   public:
    void Flush() override { throw PrinterFault{"the printer is off"}; }
    bool HoldsText() const override { return !Output().empty(); }
  };
  Post({{3, 870301, "A", 10}, {4, 870301, "B", -10}});
  const std::string accounts = ReadBytes(files.AccountPath());
  const std::string postings = ReadBytes(files.PostingPath());
  // Kept so that the second run can print: the failing printer is local to this test, and the
  // harness's own one is put back below.
  Printer* const working = h.platform().printer;
  FailingPrinter printer;
  h.platform().printer = &printer;
  const SessionResult failed = h.Run("LGMONTH", "Y\rY\r" + kLeaveSession);
  EXPECT_EQ(failed.status, kExitFault);
  EXPECT_NE(failed.message.find("the printer is off"), std::string::npos);
  EXPECT_EQ(ReadBytes(files.AccountPath()), accounts);
  EXPECT_EQ(ReadBytes(files.PostingPath()), postings);
  // No .JNL file may be left beside the accounts for the second run to find.
  EXPECT_FALSE(FileExists(files.AccountPath() + ".JNL"));
  EXPECT_FALSE(FileExists(files.AccountPath() + ".JNL.new"));

  h.platform().printer = working;
  ASSERT_EQ(h.Run("LGMONTH", "Y\rY\r" + kLeaveSession).status, 0);
  EXPECT_EQ(files.Control().last_record, 1);
  EXPECT_NE(h.Printed().find("[ACCOUNT NUMBER 4]"), std::string::npos);
}

TEST_F(LgMonthTest, FiftyPostingsFitOnePage) {
  std::vector<std::tuple<int, float, std::string, double>> postings;
  for (int i = 1; i <= 50; ++i) postings.emplace_back(3, 870301, "P", -1);
  Post(postings);
  ASSERT_EQ(h.Run("LGMONTH", "Y\rY\r" + kLeaveSession).status, 0);
  // Fifty postings fill the page exactly, so there is one heading and no continuation: 61 lines.
  // Index 59 is the balance forward, between the dashes at 58 and the closing line at 60.
  EXPECT_EQ(h.PrintedLines().size(), 8 + 50 + 3u);
  EXPECT_EQ(h.PrintedLines()[59].substr(59), "     50.00 Cr");
}

TEST_F(LgMonthTest, NextPostingAfterMonthEndStartsAtRecordTwo) {
  Post({{3, 870301, "A", 10}, {3, 870301, "B", 5}});
  ASSERT_EQ(h.Run("LGMONTH", "Y\rN\r" + kLeaveSession).status, 0);
  Post({{3, 870401, "C", 1}});
  // A and B had records 2 and 3, but the month end freed them, so C is written over A. It starts a
  // new chain, with no previous posting, on the balance carried forward: 15 + 1 = 16.
  EXPECT_EQ(files.Chain(3), (std::vector<int>{2}));
  EXPECT_EQ(files.Posting(2).previous_posting, 0);
  EXPECT_DOUBLE_EQ(files.Posting(2).running_balance, 16);
}

TEST_F(LgMonthTest, DamagedChainIsRefusedBeforeAnythingIsRolledOver) {
  Post({{2, 870301, "A", 7}, {3, 870301, "A", 10}, {3, 870301, "B", 5}});
  // Make account 3's chain point back at itself.
  StoredPosting looped = files.Posting(4);
  // Account 3 holds records 3 and 4, so its chain now runs 3, 4, 3 and has no end.
  looped.next_posting = 3;
  // The list stands for records 2, 3 and 4 in that order; the first two go back unchanged.
  std::vector<StoredPosting> postings = {files.Posting(2), files.Posting(3),
                                         looped};
  files.WritePostings(files.Control(), postings);
  const std::string accounts = ReadBytes(files.AccountPath());
  const std::string posting_file = ReadBytes(files.PostingPath());
  // The keys run out at the refusal screen.
  const SessionResult result = h.Run("LGMONTH", "");
  EXPECT_EQ(result.status, 3) << result.message;
  EXPECT_NE(h.ScreenText().find("account 3: its chain comes back to record 3"),
            std::string::npos)
      << h.ScreenText();
  // Account 2 comes first and its chain is sound, yet it gets no sheet either: the chains are
  // checked before any account is dealt with.
  EXPECT_TRUE(h.Printed().empty());
  EXPECT_EQ(ReadBytes(files.AccountPath()), accounts);
  EXPECT_EQ(ReadBytes(files.PostingPath()), posting_file);
}

TEST(LgMonthStart, RefusesFilesItCannotUse) {
  // Each row breaks one thing: a session with no accounts, a session expecting 4 where the file
  // holds 3, and a control record that claims record 2 when nothing follows it.
  const struct {
    const char* name;
    int account_count;
    int accounts_in_file;
    std::int16_t last_record;
    std::string text;
  } cases[] = {
      {"no accounts", 0, 3, 1, "must be from 1 to 500"},
      {"short account file", 4, 3, 1, "holds 3 accounts; 4 are expected"},
      {"damaged posting file", 3, 3, 2, "is damaged"},
  };
  for (const auto& c : cases) {
    Harness h;
    LedgerFiles files(h, 3);
    files.WriteAccounts(std::vector<StoredAccount>(
        static_cast<std::size_t>(c.accounts_in_file)));
    files.WriteControlOnly(StoredControl{0, 0, c.last_record, 0});
    h.session.account_count = static_cast<std::int16_t>(c.account_count);
    // Taken after the damage is set up, so that the comparison shows what the run itself did.
    const auto accounts = ReadBytes(files.AccountPath());
    const auto postings = ReadBytes(files.PostingPath());
    EXPECT_EQ(h.Run("LGMONTH", "").status, 3) << c.name;
    EXPECT_NE(h.ScreenText().find(c.text), std::string::npos) << c.name << "\n"
                                                              << h.ScreenText();
    EXPECT_EQ(ReadBytes(files.AccountPath()), accounts) << c.name;
    EXPECT_EQ(ReadBytes(files.PostingPath()), postings) << c.name;
  }
}

}  // namespace
}  // namespace books::testing
