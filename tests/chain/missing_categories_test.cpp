// A chart that lacks the categories the balance sheet and the schedule of
// assets look up, or whose ranges run past the ledger: nothing is read or
// written outside accounts 1..account_count.
#include <gtest/gtest.h>

#include <string>

#include "tests/chain/chain_books.h"
#include "tests/chain/statement_start.h"
#include "yearend/work_file.h"

namespace books::testing {
namespace {

using namespace company;

TEST(MissingCategories, BalanceSheetAndScheduleStayInsideTheLedger) {
  Harness h;
  h.session.accounts_mode = "FINAL";
  ChainBooks books = SmallCompany(h);
  for (const char* code : {"D", "DA", "DD", "EB", "X", "XA", "XB", "ZA", "FA",
                           "FB", "FC", "FD", "GA", "GB", "KA"})
    books.Drop(code);
  // A last asset group cut off by the end of the ledger, and goodwill
  // whose acquisition and disposal accounts would lie beyond it.
  books.Category("DA", 33, 48, false).Category("EB", 39, 45, false);
  books.ZeroBalances();
  books.Balance(33, 100).Balance(37, 200).Balance(38, 5).Balance(39, 50);
  books.Balance(kBank, -355);
  books.Write();
  WriteYearEndFile(h.platform().disk, h.session, YearEndFile{});
  const int count = CompanyAccountCount({});
  h.platform().files.SetFaultHook([count](FileOperation operation, int file,
                                          long record) {
    const bool on_accounts = file == 4 && (operation == FileOperation::kRead ||
                                           operation == FileOperation::kWrite);
    return on_accounts && (record < 1 || record > count);
  });
  PrepareStatement(h, "LGBALSHT", {"LGMENU"});
  const SessionResult result = h.Run("STATEMENT", "");
  ASSERT_EQ(result.status, 0) << result.message;
  const std::vector<std::string> lines = Trimmed(h.PrintedLines());
  // Group 33..36 and group 37..40 are whole; 41.. lies beyond the ledger.
  int groups = 0;
  for (const std::string& line : lines)
    groups += line.find("Written Down Value") != std::string::npos;
  EXPECT_EQ(groups, 2);
  EXPECT_DOUBLE_EQ(books.Account(33).balance, 100);
  EXPECT_EQ(LineAt(lines, 5, "GOODWILL"), "");
  EXPECT_DOUBLE_EQ(books.Account(37).balance, 255);
  EXPECT_DOUBLE_EQ(books.Account(38).balance, 0);
  EXPECT_DOUBLE_EQ(books.Account(39).balance, 0);
  // The balance sheet printed the lines it still has categories for.
  EXPECT_EQ(LineAt(lines, 6, "TANGIBLE ASSETS"), "");
  EXPECT_NE(LineAt(lines, 6, "TOTAL ASSETS"), "");
}

}  // namespace
}  // namespace books::testing
