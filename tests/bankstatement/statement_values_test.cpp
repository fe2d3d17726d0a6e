/*
 * Checks the two parsers for statement fields: dates with an optional format, and amounts in whole
 * pence. Each test runs a table of texts that must be read, then one of texts that must be refused
 * with a given reason. Near neighbours in the two tables, such as 12.34 and 12.345, fix where
 * reading stops.
 */
#include "bankstatement/statement_values.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace books {
namespace {

using ::testing::HasSubstr;

TEST(StatementDateTest, ReadsByTheFormatOrTheIsoForms) {
  // An empty format means year, month, day with -, / or . between them. Two-digit years fall in
  // two centuries: 27 is 2027 and 69 is 1969. A time in the format is read but left out of the
  // date.
  const struct {
    std::string text, format, iso;
  } read[] = {
      {"2027-01-02", "", "2027-01-02"},
      {"2027/1/2", "", "2027-01-02"},
      {"2027.12.31", "", "2027-12-31"},
      {"02/01/2027", "%d/%m/%Y", "2027-01-02"},
      {"2/1/27", "%-d/%-m/%y", "2027-01-02"},
      {"1/2/69", "%d/%m/%y", "1969-02-01"},
      {"29 Feb 2028", "%d %b %Y", "2028-02-29"},
      {"3 MARCH 2027", "%d %B %Y", "2027-03-03"},
      {"03.01.2027 14:05", "%d.%m.%Y %H:%M", "2027-01-03"},
  };
  for (const auto& c : read) {
    const Outcome<StatementDate> date = ParseStatementDate(c.text, c.format);
    ASSERT_TRUE(date.ok()) << c.text << ": " << date.reason();
    EXPECT_EQ(date.value().Iso(), c.iso) << c.text;
  }
  // 2027 is no leap year, so its 29 February is refused where 2028's is read above. Text left over
  // after the format, the x here, is refused too.
  const struct {
    std::string text, format, said;
  } refused[] = {
      {"", "", "the date is empty"},
      {"02/01/2027", "", "is not a date YYYY-MM-DD"},
      {"2027-02-29", "", "\"2027-02-29\" is not a day of the calendar"},
      {"31/04/2027", "%d/%m/%Y", "not a day of the calendar"},
      {"02/01/2027x", "%d/%m/%Y", "is not a date in the form %d/%m/%Y"},
      {"02-01-2027", "%d/%m/%Y", "is not a date in the form"},
  };
  for (const auto& c : refused) {
    const Outcome<StatementDate> date = ParseStatementDate(c.text, c.format);
    ASSERT_FALSE(date.ok()) << c.text;
    EXPECT_THAT(date.reason(), HasSubstr(c.said));
  }
}

TEST(StatementAmountTest, ReadsExactPenceWithSignsSymbolsAndMarks) {
  // With mark 0 the text itself must decide: in 1.234.567,89 the last mark is the decimal one.
  // Told ',' the text 1,000 is 100 pence; told '.' it is 100000. Empty text and a lone - read as 0
  // rather than being refused.
  const struct {
    std::string text;
    char mark;
    std::int64_t pence;
  } read[] = {
      {"12.34", 0, 1234},
      {"-12.34", 0, -1234},
      {"+5", 0, 500},
      {"(7.10)", 0, -710},
      {"--3.00", 0, 300},
      {"\xC2\xA3"
       "1,234.56",
       0, 123456},
      {"-\xC2\xA3"
       "0.01",
       0, -1},
      {"$-2.50", 0, -250},
      {"12.50 GBP", 0, 1250},
      {"12,5", 0, 1250},
      {"1.234.567,89", 0, 123456789},
      {"1,000", ',', 100},
      {"1,000", '.', 100000},
      {"1 000,00", ',', 100000},
      {"0.1", 0, 10},
      {"3.1400", 0, 314},
      {"", 0, 0},
      {"-", 0, 0},
      {" 8 ", 0, 800},
      // 0.1 + 0.2 in binary is not 0.3; pence are counted exactly.
      {"0.30", 0, 30},
  };
  for (const auto& c : read) {
    const Outcome<std::int64_t> pence = ParseStatementAmount(c.text, c.mark);
    ASSERT_TRUE(pence.ok()) << c.text << ": " << pence.reason();
    EXPECT_EQ(pence.value(), c.pence) << c.text;
  }
  // Three digits after a lone mark could be thousands or decimals, so the caller must say which;
  // four cannot be a group, and the complaint is about decimals instead. Twenty nines do not fit
  // in 64 bits.
  const struct {
    std::string text;
    char mark;
    std::string said;
  } refused[] = {
      {"1,000", 0, "say which with decimal-mark"},
      {"12.345", 0, "say which with decimal-mark"},
      {"12.3456", 0, "more than two decimals"},
      {"1.2.3", 0, "is not an amount"},
      {"12a34", 0, "is not an amount"},
      {"1,00,0.00", 0, "is not an amount"},
      {"1.5.", '.', "is not an amount"},
      {"99999999999999999999", 0, "is not an amount"},
  };
  for (const auto& c : refused) {
    const Outcome<std::int64_t> pence = ParseStatementAmount(c.text, c.mark);
    ASSERT_FALSE(pence.ok()) << c.text << " gave " << pence.value();
    EXPECT_THAT(pence.reason(), HasSubstr(c.said)) << c.text;
  }
}

}  // namespace
}  // namespace books
