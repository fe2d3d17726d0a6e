// The one RFC 4180 reader under the statement and movement readers: every
// record with the line it starts on, blank ones too, and a fault said by
// kind, line and field so that each reader words it for its own file.
#include "library/csv_records.h"

#include <gtest/gtest.h>

namespace books {
namespace {

TEST(CsvRecordsTest, EveryLineEndAndBlankRecordsToo) {
  const Outcome<std::vector<CsvRecord>, CsvFault> read = ReadCsvRecords(
      "a;\"b;\"\"c\"\"\"\r\n\n;\r\"two\r\nlines\"\rlast", ';');
  ASSERT_TRUE(read.ok()) << read.reason();
  const std::vector<CsvRecord>& records = read.value();
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0].fields, (std::vector<std::string>{"a", "b;\"c\""}));
  EXPECT_EQ(records[1].fields, (std::vector<std::string>{""}));
  EXPECT_EQ(records[2].fields, (std::vector<std::string>{"", ""}));
  EXPECT_EQ(records[3].fields, (std::vector<std::string>{"two\r\nlines"}));
  EXPECT_EQ(records[4].fields, (std::vector<std::string>{"last"}));
  std::vector<int> lines;
  for (const CsvRecord& record : records) lines.push_back(record.line);
  EXPECT_EQ(lines, (std::vector<int>{1, 2, 3, 4, 6}));
}

TEST(CsvRecordsTest, AFaultIsNamedByKindLineAndField) {
  using Kind = CsvFault::Kind;
  const struct {
    std::string text;
    Kind kind;
    int line;
    std::size_t field;
  } cases[] = {
      {"a,b\nc,d\"e\n", Kind::kQuoteInField, 2, 2},
      {"a,\"b\"c\n", Kind::kTextAfterQuote, 1, 2},
      {"a\n\"x\ny\"z", Kind::kTextAfterQuote, 3, 1},
      {"a,b\nc,\"open\nstill,open\n", Kind::kQuoteNeverClosed, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Outcome<std::vector<CsvRecord>, CsvFault> read =
        ReadCsvRecords(c.text, ',');
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.refusal().kind, c.kind);
    EXPECT_EQ(read.refusal().line, c.line);
    EXPECT_EQ(read.refusal().field, c.field);
    EXPECT_EQ(read.reason().rfind("line " + std::to_string(c.line) + ": ", 0),
              0u);
  }
}

}  // namespace
}  // namespace books
