// The chart of accounts document lists the chart the set-up builds: every
// category with its ranges for a company and a partnership, and every
// account with its number, code, name and rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "setup/chart_of_accounts.h"

namespace books::testing {
namespace {

// The path is built from the place of this source, not from the working directory. If the document
// cannot be opened the text is empty, no table is found and the row count checks fail.
std::string DocumentText() {
  const std::filesystem::path path =
      std::filesystem::path(__FILE__).parent_path() / "../../docs" /
      "chart-of-accounts.md";
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Takes off blanks only, not tabs. For "  ab " the first letter is at 2 and the last at 3, so 3 -
// 2 + 1 = 2 characters are kept.
std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The cells of the table rows under the heading `heading`, header and
// separator rows left out.
std::vector<std::vector<std::string>> TableUnder(const std::string& text,
                                                 const std::string& heading) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  std::string line;
  bool in_section = false;
  int table_lines = 0;
  while (std::getline(lines, line)) {
    // Matches a heading of the second level only. A "### " line does not fit, so a deeper heading
    // leaves the section open.
    if (line.rfind("## ", 0) == 0) {
      in_section = line == "## " + heading;
      continue;
    }
    if (!in_section || line.empty() || line[0] != '|') continue;
    // Counts the table's lines in the section: the first is the header, the second its separator.
    if (++table_lines <= 2) continue;
    std::vector<std::string> cells;
    // Starts after the leading bar and takes the text up to each next one, so "| a | |" gives "a"
    // and "". Empty cells are kept, which keeps the columns in place.
    std::size_t at = 1;
    for (std::size_t bar; (bar = line.find('|', at)) != std::string::npos;
         at = bar + 1)
      cells.push_back(Trim(line.substr(at, bar - at)));
    rows.push_back(cells);
  }
  return rows;
}

// Gives a range the way the document writes it: "-" for a category the chart does not have, "7"
// for a single account, "7-9" for several.
std::string RangeText(const AccountChart& chart, const std::string& code) {
  const ChartCategory* category = chart.Find(code);
  if (category == nullptr) return "-";
  if (category->first_account == category->last_account)
    return std::to_string(category->first_account);
  return std::to_string(category->first_account) + "-" +
         std::to_string(category->last_account);
}

// A rate of zero is an empty cell. Others are written without trailing zeros, so 15 gives "15" and
// 17.5 gives "17.5".
std::string RateText(float rate) {
  if (rate == 0) return "";
  std::ostringstream text;
  text << rate;
  return text.str();
}

// Checks both ways: each row must agree with the two charts, and each category of the charts must
// have a row. The first check alone would miss a category left out of the document.
TEST(ChartDocumentTest, CategoriesAndRangesAreTheChartsOwn) {
  const AccountChart company = StandardChart(BusinessKind::kCompany);
  const AccountChart partnership = StandardChart(BusinessKind::kPartnership);
  const auto rows = TableUnder(DocumentText(), "Categories");
  ASSERT_FALSE(rows.empty()) << "no category table";
  std::vector<std::string> documented;
  for (const auto& row : rows) {
    // The cells are indexed below, so a row of another length has to stop the test here.
    ASSERT_EQ(row.size(), 5u);
    const std::string& code = row[0];
    SCOPED_TRACE(code);
    documented.push_back(code);
    EXPECT_EQ(row[2], RangeText(company, code));
    EXPECT_EQ(row[3], RangeText(partnership, code));
    EXPECT_FALSE(row[4].empty()) << "which program uses it";
  }
  for (const AccountChart* chart : {&company, &partnership})
    for (const ChartCategory& category : chart->categories)
      EXPECT_NE(std::find(documented.begin(), documented.end(), category.code),
                documented.end())
          << category.code << " is not in the document";
}

TEST(ChartDocumentTest, AccountsAreTheChartsOwn) {
  const struct {
    const char* heading;
    BusinessKind kind;
  } kinds[] = {{"Accounts of a company", BusinessKind::kCompany},
               {"Accounts of a partnership", BusinessKind::kPartnership}};
  const std::string text = DocumentText();
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.heading);
    const AccountChart chart = StandardChart(kind.kind);
    const auto rows = TableUnder(text, kind.heading);
    // Must hold before the loop, which uses the account number to index both the rows and the
    // chart.
    ASSERT_EQ(static_cast<int>(rows.size()), chart.AccountCount());
    // Accounts are numbered from 1 and stored from 0, so account 1 is compared with row 0.
    for (int a = 1; a <= chart.AccountCount(); ++a) {
      const auto& row = rows[static_cast<std::size_t>(a - 1)];
      const ChartAccount& account =
          chart.accounts[static_cast<std::size_t>(a - 1)];
      SCOPED_TRACE(account.name);
      ASSERT_EQ(row.size(), 4u);
      EXPECT_EQ(row[0], std::to_string(a));
      EXPECT_EQ(row[1], account.code);
      EXPECT_EQ(row[2], account.name);
      EXPECT_EQ(row[3], RateText(account.rate));
    }
  }
}

}  // namespace
}  // namespace books::testing
