// The account category file reader and the category look-ups.
#include <gtest/gtest.h>

#include <optional>

#include "nominal/category_values.h"
#include "nominal/nominal_ledger.h"
#include "storage/text_file.h"
#include "tests/nominal/ledger_fixture.h"

namespace books::testing {
namespace {

// The loop tests whether a value came back, not whether it has text, so an empty value between two
// commas is collected and only the end of the content stops it.
std::vector<std::string> AllValues(const std::string& content) {
  CategoryValueReader reader(content);
  std::vector<std::string> values;
  while (auto v = reader.NextText()) values.push_back(*v);
  return values;
}

struct QuotingCase {
  const char* name;
  std::string content;
  std::vector<std::string> values;
};

TEST(CategoryValueReader, QuotingRules) {
  // Commas and line ends differ: A,,B has an empty value in the middle, while blank lines between
  // 1 and 2 add none. Quotes differ too, since a quoted value keeps its commas and blanks and an
  // unquoted one loses the blanks around it.
  const std::vector<QuotingCase> cases = {
      {"unquoted values end at commas",
       "BA,BANK,1,2",
       {"BA", "BANK", "1", "2"}},
      {"quoted values may hold commas",
       "\"BANK, CASH\",7",
       {"BANK, CASH", "7"}},
      {"blanks before values are skipped", "  BA,   \"  X\"", {"BA", "  X"}},
      {"trailing blanks of unquoted values go", "BA   ,ZD  \r\n", {"BA", "ZD"}},
      {"quoted values keep their blanks", "\"ZA \",\" \"", {"ZA ", " "}},
      {"line ends close values", "3\r\nBA\nZD", {"3", "BA", "ZD"}},
      {"empty lines between values are skipped", "1\r\n\r\n\n2", {"1", "2"}},
      {"two commas give an empty value", "A,,B", {"A", "", "B"}},
      {"text after a closing quote is ignored", "\"AB\"xy,C", {"AB", "C"}},
      {"an unclosed quote ends with its line", "\"AB,C\nD", {"AB,C", "D"}},
      {"a final control-Z ends the file", "A,B\r\n\x1a", {"A", "B"}},
      {"an empty file has no values", "", {}},
  };
  for (const QuotingCase& c : cases)
    EXPECT_EQ(AllValues(c.content), c.values) << c.name;
}

TEST(CategoryValueReader, NumbersAreWholeDecimalNumbers) {
  const std::vector<std::pair<std::string, std::optional<long>>> cases = {
      {"12", 12},
      {" 007 ", 7},
      {"-3", -3},
      {"1.5", std::nullopt},
      {"x", std::nullopt},
      {"", std::nullopt},
      {"1 2", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    // The comma makes the empty text an empty value. Without it the reader would be at the end of
    // its content and return nothing, which is a different result from a malformed number.
    CategoryValueReader reader(text + ",");
    bool malformed = false;
    const std::optional<long> value = reader.NextNumber(malformed);
    // A malformed number still returns a value and is told apart by the flag alone; no value at
    // all means the end of the content.
    ASSERT_TRUE(value.has_value()) << text;
    EXPECT_EQ(malformed, !expected.has_value()) << text;
    if (expected) {
      EXPECT_EQ(*value, *expected) << text;
    }
  }
}

// The ledger is built on the context, and the context on the harness's session and platform, so
// the members must stay in this order. The tests that write no chart of their own use the one
// LedgerFiles supplies, with three categories for six accounts.
class CategoryTest : public ::testing::Test {
 protected:
  CategoryTest() : files(h, 6), context(h.session, h.platform(), "TEST") {}
  Harness h;
  LedgerFiles files;
  Context context;
  NominalLedger ledger{context, kPostingProgramFiles};
};

TEST_F(CategoryTest, LoadsBothTables) {
  ASSERT_TRUE(ledger.LoadCategories().ok());
  ASSERT_EQ(ledger.Categories().categories().size(), 3u);
  EXPECT_EQ(ledger.Categories().categories()[0].code, "BA");
  EXPECT_EQ(ledger.Categories().categories()[0].description, "BANK, CASH");
  EXPECT_EQ(ledger.Categories().categories()[2].first_account, 5);
  EXPECT_EQ(ledger.Categories().categories()[2].last_account, 6);
  // One code per account in account order: index 0 is account 1, and the sixth entry is account 6.
  EXPECT_EQ(ledger.Categories().account_category(),
            (std::vector<std::string>{"BA", "BA", "ZA", "ZA", "ZD", "ZD"}));
  // The file is read whole; nothing stays open on the handle.
  EXPECT_FALSE(h.platform().files.IsOpen(1));
}

TEST_F(CategoryTest, ValuesAfterTheAccountCodesAreNotRead) {
  // The session has 6 accounts, so reading stops after F. Neither the extra word nor the unclosed
  // quote after it can make the load fail.
  files.WriteChart("0\r\nA,B,C,D,E,F,garbage,\"x");
  ASSERT_TRUE(ledger.LoadCategories().ok());
  EXPECT_EQ(ledger.Categories().account_category().back(), "F");
}

struct RefusalCase {
  const char* name;
  std::string chart;  // empty: no file
  int account_count;
  std::string expected_text;
};

TEST_F(CategoryTest, RefusesFilesItCannotUse) {
  // A category entry has four values, so ZA,CAP stops halfway through the second of two entries.
  // In the next row the entries are complete and only 3 of the 6 account codes follow.
  const std::vector<RefusalCase> cases = {
      {"missing file", "", 6, "is missing"},
      {"no count", " \r\n", 6, "is empty"},
      {"count not a number", "three\r\n", 6, "number of categories"},
      {"ends inside an entry", "2\r\nBA,BANK,1,2\r\nZA,CAP", 6,
       "ends in category entry 2 of 2"},
      {"ends in the account codes", "1\r\nBA,BANK,1,6\r\nBA,BA,BA", 6,
       "ends after 3 of the 6 account category codes"},
      {"malformed account number", "1\r\nBA,BANK,one,6\r\n", 6,
       "not a whole number"},
      {"more than 99 categories", "100\r\n", 6, "holds 100 categories"},
      {"negative count", "-1\r\n", 6, "holds -1 categories"},
      {"account count above 500", "0\r\n", 501, "(501) must be from 1 to 500"},
      {"account count 0", "0\r\n", 0, "(0) must be from 1 to 500"},
  };
  for (const RefusalCase& c : cases) {
    if (c.chart.empty())
      DeleteFile(files.ChartPath());
    else
      files.WriteChart(c.chart);
    // The count changes after the ledger was built, so LoadCategories has to take it from the
    // session at each call.
    h.session.account_count = static_cast<std::int16_t>(c.account_count);
    const Outcome<void> result = ledger.LoadCategories();
    EXPECT_FALSE(result.ok()) << c.name;
    EXPECT_NE(result.reason().find(c.expected_text), std::string::npos)
        << c.name << ": " << result.reason();
    // A bad account count comes from the session and not from the chart, so those two reasons are
    // not required to name the chart file.
    if (c.account_count >= 1 && c.account_count <= 500) {
      EXPECT_NE(result.reason().find(files.ChartPath()), std::string::npos)
          << c.name;
    }
  }
}

TEST_F(CategoryTest, NinetyNineCategoriesFit) {
  // 99 is the highest count accepted; the refusal table above has 100 turned away. Six account
  // codes must still follow the entries, one for each account.
  std::string chart = "99\r\n";
  for (int i = 1; i <= 99; ++i)
    chart += "C" + std::to_string(i) + ",DESC,1,6\r\n";
  chart += "C1,C1,C1,C1,C1,C99\r\n";
  files.WriteChart(chart);
  ASSERT_TRUE(ledger.LoadCategories().ok());
  EXPECT_EQ(ledger.Categories().categories().size(), 99u);
}

TEST_F(CategoryTest, FindCategoryRules) {
  // Two entries share the code ZA, and two more differ from it only by a trailing blank or by
  // case. The quotes matter for the third, as an unquoted value would lose its blank.
  files.WriteChart(
      "4\r\n\"ZA\",\"FIRST\",1,2\r\n\"ZA\",\"SECOND\",3,4\r\n"
      "\"ZA \",\"BLANK\",5,5\r\n\"za\",\"LOWER\",6,6\r\nZA,ZA,ZA,ZA,ZA,ZA\r\n");
  ASSERT_TRUE(ledger.LoadCategories().ok());
  // Of the two entries with this code the first in the file wins, so the range is 1 to 2 and not 3
  // to 4.
  const CategoryRange za = ledger.FindCategory("ZA");
  EXPECT_EQ(za.first_account, 1);
  EXPECT_EQ(za.last_account, 2);
  EXPECT_EQ(za.description, "FIRST");
  EXPECT_EQ(ledger.FindCategory("ZA ").description, "BLANK");
  EXPECT_EQ(ledger.FindCategory("za").description, "LOWER");
  // An unknown code is no error: the caller gets a range of 0 to 0, which no account number falls
  // in, and the text NOT FOUND.
  const CategoryRange none = ledger.FindCategory("ZB");
  EXPECT_EQ(none.first_account, 0);
  EXPECT_EQ(none.last_account, 0);
  EXPECT_EQ(none.description, "NOT FOUND");
  // The whole code must match; the start of one is not enough.
  EXPECT_EQ(ledger.FindCategory("Z").description, "NOT FOUND");
}

TEST_F(CategoryTest, NoCategoriesStillReadsTheAccountCodes) {
  files.WriteChart("0\r\nBA,BA,ZA,ZA,ZD,ZD\r\n");
  ASSERT_TRUE(ledger.LoadCategories().ok());
  EXPECT_EQ(ledger.Categories().account_category().size(), 6u);
  // Account codes are not checked against the categories at loading, so accounts 1 and 2 can carry
  // BA although no such category exists.
  EXPECT_EQ(ledger.FindCategory("BA").description, "NOT FOUND");
}

TEST_F(CategoryTest, CheckAccountNumber) {
  ASSERT_TRUE(ledger.LoadCategories().ok());
  struct Case {
    std::string text;
    std::string flag;
    int account;
    std::string category;
  };
  // Only digits are taken, so a leading blank or sign is refused, while leading zeros are allowed
  // and 0003 is account 3. The number must lie from 1 to 6 here, and one too long for a 32-bit
  // integer is refused as well. A refusal gives flag N, account 0 and no category.
  const std::vector<Case> cases = {
      {"", "N", 0, ""},       {"A", "N", 0, ""},           {"1A", "N", 0, ""},
      {" 1", "N", 0, ""},     {"-1", "N", 0, ""},          {"0", "N", 0, ""},
      {"7", "N", 0, ""},      {"99999999999", "N", 0, ""}, {"6", "Y", 6, "ZD"},
      {"0003", "Y", 3, "ZA"}, {"1", "Y", 1, "BA"},
  };
  for (const Case& c : cases) {
    const AccountCheck check = ledger.CheckAccountNumber(c.text);
    EXPECT_EQ(check.flag, c.flag) << "'" << c.text << "'";
    EXPECT_EQ(check.account, c.account) << "'" << c.text << "'";
    EXPECT_EQ(check.category, c.category) << "'" << c.text << "'";
  }
}

}  // namespace
}  // namespace books::testing
