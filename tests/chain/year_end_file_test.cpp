// The year-end work file reads back exactly what was written, and tells a
// damaged file from a whole one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "yearend/chain_ledger.h"
#include "yearend/work_file.h"

namespace books {
namespace {

// Checks the text form of the year-end work file by encoding a YearEndFile, decoding text, or
// doing both in turn. The text holds, when there is a snapshot, a posting count line and one line
// for each account, then one line for each posting, and last END. Decoding yields either an equal
// structure or a reason, so the tests compare structures, exact text, or a part of the reason.
// Random values come from generators with fixed seeds, so a failure comes back on the next run.
TEST(YearEndFile, ReadsBackExactlyWhatWasWritten) {
  YearEndFile file;
  file.has_snapshot = true;
  file.posting_count = 321;
  // These balances lose their value if a digit is dropped: 0.1 + 0.2 needs 17 digits to differ
  // from 0.3, the next double after 1 differs only in its last bit, and 5e-324 is the smallest
  // double above zero.
  file.accounts = {{0.1 + 0.2, 2, 7},
                   {-1234567.891234567, 0, 0},
                   {std::nextafter(1.0, 2.0), 32767, 32767},
                   {5e-324, 3, 3}};
  // References keep their trailing spaces and inner quotes, even when they are all spaces.
  file.postings = {{12, 870315, "AC 34 ", 1800.1},
                   {34, 870315, "AC 12 ", -1800.1},
                   {7, 991231, "A \"B\" ", -0.0},
                   {8, 50101, "      ", std::numeric_limits<double>::max()}};
  const Outcome<YearEndFile> read = DecodeYearEndFile(EncodeYearEndFile(file));
  ASSERT_TRUE(read.ok()) << read.reason();
  EXPECT_EQ(read.value(), file);
  // -0.0 equals 0.0 under ==, so only the sign bit shows that the minus sign survived.
  EXPECT_TRUE(std::signbit(read.value().postings[2].amount));
}

// The numbers are written as printf's %.17g (amounts) and %.9g (dates)
// wrote them, so work files written before and after read alike: every
// line is compared with printf's text over random doubles of every
// magnitude and the edge values.
TEST(YearEndFile, NumbersAreWrittenAsPrintfWritesThem) {
  auto printed = [](const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return std::string(text);
  };
  std::vector<double> values = {0.0,
                                -0.0,
                                0.1 + 0.2,
                                1800.1,
                                -1234567.891234567,
                                1e16,
                                1e17,
                                123456789012345678.0,
                                1e-4,
                                1e-5,
                                5e-324,
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()};
  std::mt19937_64 random(12);
  for (int i = 0; i < 20000; ++i) {
    double value;
    const std::uint64_t bits = random();
    // Copying raw bits reaches every exponent, which a uniform range of values would not. NaN is
    // skipped because its printed text is not fixed.
    std::memcpy(&value, &bits, sizeof value);
    if (std::isnan(value)) continue;
    values.push_back(value);
    // The remainder keeps its sign, so these run from -999999.99 to 999999.99 in steps of a
    // hundredth.
    values.push_back(
        static_cast<double>(static_cast<std::int64_t>(bits) % 100000000) /
        100);  // pence
  }
  for (double value : values) {
    YearEndFile file;
    file.has_snapshot = true;
    file.posting_count = 2;
    file.accounts = {{value, 1, 1}};
    // A float of any bit pattern for the date.
    float date;
    // The hash is folded to 32 bits, so each value brings its own date pattern without a second
    // generator.
    const auto date_bits = static_cast<std::uint32_t>(
        std::hash<double>{}(value) ^ (std::hash<double>{}(value) >> 32));
    std::memcpy(&date, &date_bits, sizeof date);
    if (std::isnan(date)) date = 870315;
    file.postings = {{4, date, "R", value}};
    const std::string expected = "2\n" + printed("%.17g", value) + " 1 1\n4 " +
                                 printed("%.9g", date) + " \"R\" " +
                                 printed("%.17g", value) + "\nEND\n";
    ASSERT_EQ(EncodeYearEndFile(file), expected) << value;
  }
}

// A balance reads as strtod reads it, whatever its spelling: the common
// ones are read by a faster reader, and must come out the same double.
TEST(YearEndFile, BalancesReadAsStrtodReadsThem) {
  // Some spellings must be refused: 1e400 overflows to infinity, while 1.5e and 1,5 leave
  // characters unread. 1e-400 underflows to zero, which is finite and so is accepted.
  std::vector<std::string> texts = {"0",
                                    "-0",
                                    "1800.1",
                                    "-15136.829999999973",
                                    "5e-324",
                                    "1e-400",
                                    "1e400",
                                    "+5",
                                    "0x1p3",
                                    ".5",
                                    "5.",
                                    "1.5e",
                                    "nan",
                                    "inf",
                                    "-inf",
                                    "1,5",
                                    "1e+308",
                                    "00012",
                                    "4.9406564584124654e-324"};
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    std::uint64_t bits = random();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    char text[64];
    std::snprintf(text, sizeof text, i % 2 ? "%.17g" : "%.9g", value);
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    char* end = nullptr;
    const double expected = std::strtod(text.c_str(), &end);
    // A balance is readable only if strtod uses the whole text and the result is finite.
    const bool readable = *end == '\0' && std::isfinite(expected);
    const Outcome<YearEndFile> read =
        DecodeYearEndFile("2\n" + text + " 0 0\nEND\n");
    ASSERT_EQ(read.ok(), readable) << text;
    if (!readable) continue;
    const double got = read.value().accounts.at(0).balance;
    // Comparing bytes tells -0 from 0, which == does not.
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << text;
  }
}

// Without a snapshot neither the count line nor any account line is written, so an empty file is
// END alone and still decodes.
TEST(YearEndFile, FinalRunHoldsOnlyPostingLines) {
  YearEndFile file;
  file.postings = {{3, 870315, "AC 123", 5}};
  EXPECT_EQ(EncodeYearEndFile(file), "3 870315 \"AC 123\" 5\nEND\n");
  EXPECT_EQ(DecodeYearEndFile(EncodeYearEndFile(YearEndFile{})).value(),
            YearEndFile{});
}

// The problem is a part of the reason, not all of it.
struct DamagedCase {
  const char* content;
  const char* problem;
};

TEST(YearEndFile, DamageIsDescribed) {
  const DamagedCase cases[] = {
      {"", "cut short"},
      {"5\n1 0 0\n", "cut short"},
      {"5\n1 0 0\nEND\n1 0 0\n", "line 4 follows the end line"},
      {"5\n1 0 0\n3 870315 \"AC 1  \n", "line 3 has an open quote"},
      {"0\nEND\n", "line 1 is not a posting file count"},
      {"5\n1 0 x\nEND\n", "line 2 is not a readable account line"},
      {"3 870315 \"AC 1\" 4\n1 0 0\nEND\n",
       "line 2 is not a readable account line"},
      {"5\n1 0 0\n3 870315 AC 4\nEND\n",
       "line 3 is not a readable posting line"},
      {"5\n1e999 0 0\nEND\n", "line 2 is not a readable account line"},
      {"5\n\nEND\n", "line 2 is not a readable posting line"},
  };
  for (const DamagedCase& c : cases) {
    const Outcome<YearEndFile> read = DecodeYearEndFile(c.content);
    EXPECT_FALSE(read.ok()) << c.content;
    EXPECT_EQ(read.reason().find(c.problem) == std::string::npos, false)
        << c.content << " gives " << read.reason();
  }
}

// Short references are padded with spaces to six characters and long ones cut, so accounts 123 and
// 1234 share AC 123.
TEST(ContraReference, NumberFollowsACutToSixCharacters) {
  const std::pair<int, const char*> cases[] = {
      {7, "AC 7  "}, {34, "AC 34 "}, {123, "AC 123"}, {1234, "AC 123"}};
  for (const auto& [account, reference] : cases)
    EXPECT_EQ(ContraReference(account), reference) << account;
}

}  // namespace
}  // namespace books
