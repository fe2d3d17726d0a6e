// hledger's balance sheet and income statement of the exported journal
// come to the totals the year-end chain prints: on the demonstration
// company, with a draft chain's closing values in the books, the net of
// the balance sheet is the shareholders' funds of the printed balance
// sheet, and the net of the income statement the profit after taxation of
// the printed profit and loss account, both but for the depreciation the
// chain prints (a draft holds its depreciation to the end of its run,
// where the restore takes it out again, so no file ever has it).
#include <gtest/gtest.h>

#include <sstream>

#include "setup/chart_of_accounts.h"
#include "setup/demo_company.h"
#include "tests/export/export_fixture.h"
#include "tests/kit/file_bytes.h"

namespace books::testing {
namespace {

// The amount at the end of the first printed line that starts (after its
// indent) with `caption`, in pence: "( 26823.91)" is a loss, "1500.00-" a
// deduction.
std::int64_t PrintedAmount(const std::string& printed,
                           const std::string& caption) {
  std::istringstream lines(printed);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos ||
        line.compare(start, caption.size(), caption) != 0)
      continue;
    std::string rest = line.substr(start + caption.size());
    const bool negative = rest.find('(') != std::string::npos ||
                          rest.find_last_not_of(' ') == rest.find('-');
    std::string digits;
    for (char c : rest)
      if ((c >= '0' && c <= '9') || c == '.') digits += c;
    const std::int64_t pence = PenceOf(digits);
    return negative ? -pence : pence;
  }
  ADD_FAILURE() << "nothing printed as " << caption << ":\n" << printed;
  return 0;
}

// The "Net:" row of an hledger report of the journal, in pence.
std::int64_t HledgerNet(const TempDir& scratch, const std::string& journal,
                        const std::string& report) {
  const Outcome outcome = RunShell(
      scratch, "hledger -f " + ShellQuoted(journal) + " " + report + " -O csv");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  for (const std::vector<std::string>& row : CsvRows(outcome.out))
    if (row.size() == 2 && row[0] == "Net:") return PenceOf(row[1]);
  ADD_FAILURE() << report << " has no net:\n" << outcome.out;
  return 0;
}

TEST(ExportStatements, HledgerComesToTheTotalsTheDraftChainPrints) {
  if (!OnPath("hledger")) GTEST_SKIP() << "hledger is not installed";
  DemoBooks books;
  const AccountChart chart = StandardChart(BusinessKind::kCompany);
  const auto account = [&](const char* name) {
    return std::to_string(chart.AccountNamed(name));
  };
  const std::string start = DemoYearStart(kBooksDay).Text();
  // Closing values, and a depreciation rate amended: a draft run lands what
  // it has posted when it leaves that screen, so the trading account finds
  // the closing values in the files, where another program can read them.
  const std::string keys =
      "YD\r" + start.substr(0, 2) + start.substr(3, 2) + start.substr(6, 2) +
      "\r" + "1\r" + account("STOCK - GOODS FOR RESALE") + "\r25120.00\r" +
      "3\r1500.00\r" + "4\r" + account("LIGHT AND HEAT") + "\r420.00\r" +
      "E\r" + "1\r30\rE\r" + "E\rE\r";
  const std::string journal = books.Scratch().File("books.journal");
  auto h = books.MakeHarness();
  bool exported = false;
  h->platform().files.SetFaultHook([&](FileOperation op, int, long) {
    if (exported || op != FileOperation::kRead ||
        h->LogEvents("transfer LGTRADE").empty())
      return false;
    exported = true;
    const Outcome outcome =
        books.Export("--journal --output " + ShellQuoted(journal));
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    return false;
  });
  const SessionResult result = h->Run("LGACCPRD", keys);
  h->platform().files.SetFaultHook({});
  ASSERT_EQ(result.status, 0) << result.message << "\n" << h->ScreenText();
  ASSERT_TRUE(exported) << "the chain never reached the trading account";
  const std::string printed = h->Printed();
  ASSERT_NE(printed.find("BALANCE SHEET"), std::string::npos) << printed;

  const std::int64_t depreciation = PrintedAmount(printed, "DEPRECIATION");
  EXPECT_GT(depreciation, 0);
  EXPECT_EQ(HledgerNet(books.Scratch(), journal, "balancesheet") - depreciation,
            PrintedAmount(printed, "SHAREHOLDERS FUNDS"));
  EXPECT_EQ(
      HledgerNet(books.Scratch(), journal, "incomestatement") - depreciation,
      PrintedAmount(printed, "PROFIT/LOSS AFTER TAXATION"));
}

}  // namespace
}  // namespace books::testing
