// The movement file reader: RFC 4180 as spreadsheets write it, the header
// naming the columns in any order, and each field read into the value the
// movement screen takes from the same text typed, or refused in words.
#include "stock/movement_csv.h"

#include <gtest/gtest.h>

#include <cmath>

namespace books::testing {
namespace {

using Column = MovementColumn;

TEST(MovementCsvTest, ReadsQuotedFieldsLineEndsAndColumnsInAnyOrder) {
  const Outcome<std::vector<MovementCsvRow>> rows = ReadMovementCsv(
      "\xEF\xBB\xBF Kind ,item,reference,quantity,date\r\n"
      "receipt,A2,\"G,1\",8,01.03.87\r\n"
      "\r\n"
      ",,,,\n"
      "issue,B12,\"SAID \"\"NO\"\"\",\" 2 \",02.03.87\n"
      "count,A3,\"TWO\nLINES\",1,03.03.87\r"
      "issue,A2,I9,1,04.03.87");
  ASSERT_TRUE(rows.ok()) << rows.reason();
  ASSERT_EQ(rows.value().size(), 4u);
  const MovementCsvRow& first = rows.value()[0];
  EXPECT_EQ(first.line, 2);
  EXPECT_EQ(first[Column::kKind], "receipt");
  EXPECT_EQ(first[Column::kItem], "A2");
  EXPECT_EQ(first[Column::kReference], "G,1");
  EXPECT_EQ(first[Column::kQuantity], "8");
  EXPECT_EQ(first[Column::kUnitCost], "");  // not named
  const MovementCsvRow& second = rows.value()[1];
  EXPECT_EQ(second.line, 5);  // the empty rows are passed over
  EXPECT_EQ(second[Column::kReference], "SAID \"NO\"");
  // Blanks around the text are taken off even inside quotes.
  EXPECT_EQ(second[Column::kQuantity], "2");
  EXPECT_EQ(rows.value()[2].line, 6);
  EXPECT_EQ(rows.value()[2][Column::kReference], "TWO\nLINES");
  // A line break inside a field is a line of the file; a lone CR ends one.
  EXPECT_EQ(rows.value()[3].line, 8);
  EXPECT_EQ(rows.value()[3][Column::kReference], "I9");
}

TEST(MovementCsvTest, RefusesWhatIsNoMovementFileNamingTheLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"",
       "line 1: no header row naming the columns (item, kind, "
       "reference, date, quantity, unit_cost, supplier, reason)"},
      {"\n\n", "line 1: no header row"},
      {"item,kind,date",
       "line 1: the header names no column quantity (item, "
       "kind, date and quantity are needed)"},
      {"item,kind,date,quantity,item",
       "line 1: the header names the column item twice"},
      {"item,kind,,date,quantity",
       "line 1: field 3 of the header names no column"},
      {"item,kind,date,quantity,price",
       "line 1: the header's column \"price\" is not one of item, kind"},
      {"item,kind,date,quantity\nA2,issue,01.03.87,1,2",
       "line 2: 5 fields where the header names 4 columns"},
      {"item,kind,date,quantity\n\"A2\nX,issue,01.03.87,1\nA3",
       "line 2: a field opened with a double quote is never closed"},
      {"item,kind,date,quantity\nA2,\"issue\"x,01.03.87,1",
       "line 2: text after the closing double quote"},
      {"item,kind,date,quantity\n\"a\nb\",issue,01.03.87,1\nA2,is\"sue,1,1",
       "line 4: a double quote inside a field that does not start with one"},
  };
  for (const auto& [text, said] : cases) {
    SCOPED_TRACE(text);
    const Outcome<std::vector<MovementCsvRow>> rows = ReadMovementCsv(text);
    ASSERT_FALSE(rows.ok());
    EXPECT_EQ(rows.reason().rfind(said, 0), 0u) << rows.reason();
  }
}

TEST(MovementCsvTest, AmountsAreTheValuesTheScreenTakes) {
  // With 2 decimals seven digits fit before the point, with 4 decimals five: 1234567.89 and
  // 99999.9999 are read, 12345678.9 and 100000 refused. Too many decimals are refused and not
  // rounded, as 12.505 shows.
  struct Case {
    std::string text;
    int decimals;
    double value;  // NaN: refused
  } cases[] = {
      {"12", 2, 12},
      {"12.5", 2, 12.5},
      {"12.50", 2, 12.5},
      {"0", 2, 0},
      {"-3", 2, -3},
      {"0.07", 2, 0.07},
      {"1.2345", 4, 1.2345},
      {"99999.9999", 4, 99999.9999},
      {"1234567.89", 2, 1234567.89},
      {"12.505", 2, NAN},
      {"1.23456", 4, NAN},
      {"12345678.9", 2, NAN},
      {"100000", 4, NAN},
      {"1e3", 2, NAN},
      {"1,000", 2, NAN},
      {"+1", 2, NAN},
      {".5", 2, NAN},
      {"5.", 2, NAN},
      {"", 2, NAN},
      {"-", 2, NAN},
      {"1 000", 2, NAN},
      {"0x10", 2, NAN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Outcome<double> read = ReadMovementAmount(c.text, c.decimals);
    // NaN is unequal even to itself, so isnan has to pick out the refusals.
    if (std::isnan(c.value)) {
      // The value is streamed when the check fails, which is when there is a value to show.
      EXPECT_FALSE(read.ok()) << read.value();
    } else {
      ASSERT_TRUE(read.ok()) << read.reason();
      EXPECT_DOUBLE_EQ(read.value(), c.value);
    }
  }
}

TEST(MovementCsvTest, DatesAreDayMonthYearOrIso) {
  // A date becomes the number YYMMDD, so 2000-02-29 gives 229 without its leading zeros; 0 marks a
  // refusal. Years run from 1950 to 2049, which lets two digits stand for one year: 49 is 2049 and
  // 50 is 1950. 29.02.87 is refused because 1987 was no leap year.
  const std::pair<std::string, float> cases[] = {
      {"01.03.87", 870301},   {"1987-03-01", 870301},
      {"29.02.88", 880229},   {"2000-02-29", 229},
      {"2049-12-31", 491231}, {"1950-01-01", 500101},
      {"29.02.87", 0},        {"31.04.87", 0},
      {"1.3.87", 0},          {"010387", 0},
      {"1949-12-31", 0},      {"2050-01-01", 0},
      {"1987-3-1", 0},        {"87-03-01", 0},
      {"01/03/87", 0},        {"", 0},
  };
  for (const auto& [text, number] : cases) {
    SCOPED_TRACE(text);
    const Outcome<float> read = ReadMovementDate(text);
    if (number == 0) {
      EXPECT_FALSE(read.ok()) << read.value();
    } else {
      ASSERT_TRUE(read.ok()) << read.reason();
      EXPECT_EQ(read.value(), number);
    }
  }
}

TEST(MovementCsvTest, KindsSuppliersAndTexts) {
  EXPECT_EQ(ReadMovementKind("RECEIPT").value(), MovementKind::kReceipt);
  EXPECT_EQ(ReadMovementKind("issue").value(), MovementKind::kIssue);
  // The word "count" gives kAdjustment, while the word "adjustment" itself is refused.
  EXPECT_EQ(ReadMovementKind("Count").value(), MovementKind::kAdjustment);
  for (const char* kind : {"", "R", "adjustment", "receipts"})
    EXPECT_FALSE(ReadMovementKind(kind).ok()) << kind;
  EXPECT_EQ(ReadSupplierNumber("0").value(), 0);
  // A leading zero does not make the number octal: 042 is 42.
  EXPECT_EQ(ReadSupplierNumber("042").value(), 42);
  for (const char* code : {"-1", "1000", "1.0", "A"})
    EXPECT_FALSE(ReadSupplierNumber(code).ok()) << code;
  EXPECT_EQ(ReadMovementText("G-1/2", 6).value(), "G-1/2");
  EXPECT_FALSE(ReadMovementText("1234567", 6).ok());
  EXPECT_FALSE(ReadMovementText("caf\xC3\xA9", 20).ok());
  // The length of 3 is passed so that the string keeps its zero byte; without it the text would
  // end at A.
  EXPECT_FALSE(ReadMovementText(std::string("A\0B", 3), 6).ok());
}

}  // namespace
}  // namespace books::testing
