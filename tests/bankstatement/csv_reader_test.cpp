/*
 * Checks the two steps that turn the bytes of a downloaded statement into records. StatementText
 * turns UTF-8 or Latin-1 bytes into UTF-8 text and refuses the rest; ReadCsv splits text at a
 * given separator into records that carry the line they start on. Accepted shapes run as
 * parameterised cases, while refused ones are loops over tables that pair an input with words its
 * message must contain. Both functions are given a file name, which their refusals quote.
 */
#include "bankstatement/csv_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bankstatement/statement_text.h"

namespace books {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The entries of lines match those of records one for one: the line of the text, counted from 1,
// on which each record starts.
struct ReadCase {
  const char* what;
  std::string text;
  char separator;
  std::vector<std::vector<std::string>> records;
  std::vector<int> lines;
};

class CsvReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CsvReadTest, GivesTheRecordsAndWhereTheyStart) {
  const ReadCase& c = GetParam();
  const Outcome<std::vector<CsvRecord>> read =
      ReadCsv(c.text, c.separator, "bank.csv");
  ASSERT_TRUE(read.ok()) << read.reason();
  std::vector<std::vector<std::string>> fields;
  std::vector<int> lines;
  for (const CsvRecord& record : read.value()) {
    fields.push_back(record.fields);
    lines.push_back(record.line);
  }
  EXPECT_EQ(fields, c.records);
  EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Rfc4180, CsvReadTest,
    ::testing::Values(
        ReadCase{"plain", "a,b\nc,d\n", ',', {{"a", "b"}, {"c", "d"}}, {1, 2}},
        ReadCase{"crlf and no last line end",
                 "a,b\r\nc,d",
                 ',',
                 {{"a", "b"}, {"c", "d"}},
                 {1, 2}},
        ReadCase{"quoted separator, doubled quote, empty fields",
                 "\"Shop, Ltd\",\"say \"\"hi\"\"\",,\n",
                 ',',
                 {{"Shop, Ltd", "say \"hi\"", "", ""}},
                 {1}},
        ReadCase{"a line end inside quotes stays in the field",
                 "\"two\nlines\",x\nnext,y\n",
                 ',',
                 {{"two\nlines", "x"}, {"next", "y"}},
                 {1, 3}},
        ReadCase{"blank lines are no records",
                 "\n a,b\n\n   \nc;d\n",
                 ';',
                 {{" a,b"}, {"c", "d"}},
                 {2, 5}},
        ReadCase{"tab separated", "a\tb c\n", '\t', {{"a", "b c"}}, {1}},
        ReadCase{"a lone CR ends a record, as older Mac spreadsheets write",
                 "a,b\rc,d\r",
                 ',',
                 {{"a", "b"}, {"c", "d"}},
                 {1, 2}}),
    [](const auto& info) {
      // Test names may hold letters, digits and underscores, so the description's other characters
      // become underscores. The cast is needed because isalnum is undefined for negative char
      // values.
      std::string name;
      for (char c : std::string(info.param.what))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(CsvReadTest, RefusesBrokenQuotingNamingTheLine) {
  const struct {
    std::string text;
    std::string said;
  } cases[] = {
      {"a,b\nc,d\"e\n", "bank.csv line 2: a quote inside field 2"},
      {"a,\"b\"c\n", "bank.csv line 1: text after the closing quote"},
      {"a,b\n\"open\nstill,open\n",
       "bank.csv line 2: a quoted field that is "
       "never closed"},
  };
  for (const auto& c : cases) {
    const Outcome<std::vector<CsvRecord>> read =
        ReadCsv(c.text, ',', "bank.csv");
    ASSERT_FALSE(read.ok()) << c.text;
    EXPECT_THAT(read.reason(), HasSubstr(c.said));
  }
}

TEST(StatementTextTest, ReadsUtf8AndLatin1AndRefusesTheRest) {
  // The byte order mark is dropped. The literals are split because a hex escape takes in every hex
  // digit after it: "\xBF" followed directly by "caf" would read on into the "ca".
  EXPECT_EQ(StatementText("\xEF\xBB\xBF"
                          "caf\xC3\xA9\n",
                          "s.csv")
                .value(),
            "caf\xC3\xA9\n");
  // Latin-1's pound sign and e acute become UTF-8.
  EXPECT_EQ(StatementText("\xA3"
                          "5 caf\xE9\n",
                          "s.csv")
                .value(),
            "\xC2\xA3"
            "5 caf\xC3\xA9\n");
  // The strings with an explicit length keep the NUL that would otherwise end them. A NUL is
  // refused in plain ASCII and after a Latin-1 byte alike.
  const struct {
    std::string bytes;
    std::string said;
  } refused[] = {
      {"ok\n\x80 euro\n", "s.csv line 2: neither UTF-8 nor Latin-1"},
      {"\xFF\xFE"
       "a\0b\0",
       "s.csv is UTF-16 text"},
      {std::string("a\nb\0c", 5), "s.csv line 2: a NUL byte"},
      {std::string("\xE9\n\0", 3), "s.csv line 2: a NUL byte"},
  };
  for (const auto& c : refused) {
    const Outcome<std::string> text = StatementText(c.bytes, "s.csv");
    ASSERT_FALSE(text.ok());
    EXPECT_THAT(text.reason(), HasSubstr(c.said));
  }
}

}  // namespace
}  // namespace books
