// The pieces an export is made of: finding a posted line's legs again among
// the postings, and the journal's and the CSV's forms of dates, amounts,
// names and references.
#include <gtest/gtest.h>

#include <cctype>

#include "export/beancount_format.h"
#include "export/csv_format.h"
#include "export/export_text.h"
#include "export/journal_format.h"
#include "export/ledger_extract.h"
#include "export/posted_lines.h"

namespace books::testing {
namespace {

// The amount is in pounds. The date is a yymmdd number, and its default puts a case's legs on one
// day unless the case sets another.
struct Leg {
  int record;
  double amount;
  float date = 250615;
};

// Lines are expected as record numbers in posting order. The imbalance is in pence and belongs to
// the last line alone, so 40 left open is written as 4000.
struct GroupingCase {
  const char* what;
  std::vector<Leg> legs;
  std::vector<std::vector<int>> lines;  // the records of each line
  std::int64_t last_imbalance = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GroupingCase; a failure then shows the case's label instead of its raw bytes.
void PrintTo(const GroupingCase& c, std::ostream* out) { *out << c.what; }

class PostedLinesTest : public ::testing::TestWithParam<GroupingCase> {};

TEST_P(PostedLinesTest, CutsRecordOrderIntoBalancedLines) {
  std::vector<ExtractedPosting> postings;
  for (const Leg& leg : GetParam().legs) {
    ExtractedPosting posting;
    posting.record = leg.record;
    posting.amount = leg.amount;
    posting.date = leg.date;
    postings.push_back(posting);
  }
  // The lines hold their legs as pointers to postings, so the record numbers are copied out below
  // to compare by value.
  const std::vector<PostedLine> lines = PostedLines(postings);
  std::vector<std::vector<int>> records;
  for (const PostedLine& line : lines) {
    records.emplace_back();
    for (const ExtractedPosting* leg : line.legs)
      records.back().push_back(leg->record);
  }
  EXPECT_EQ(records, GetParam().lines);
  // This must stop the test, since calling back() on an empty vector is undefined.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().imbalance, GetParam().last_imbalance);
}

// A line ends where its running sum reaches zero: 10 + 15 - 25 closes records 2 to 4. The sum has
// to be judged in pence, because -0.1 - 0.2 + 0.3 is not exactly zero in doubles. Zero legs would
// each close at once, so two neighbours of the same day are paired, while a third, or one of
// another day, stands alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, PostedLinesTest,
    ::testing::Values(GroupingCase{"debit and credit lines",
                                   {{2, 100}, {3, -100}, {4, 25.5}, {5, -25.5}},
                                   {{2, 3}, {4, 5}}},
                      GroupingCase{
                          "one-sided lines balanced by each other",
                          {{2, 10}, {3, 15}, {4, -25}, {5, 1}, {6, -1}},
                          {{2, 3, 4}, {5, 6}}},
                      GroupingCase{"a transfer of many legs into one",
                                   {{2, -0.1}, {3, -0.2}, {4, 0.3}},
                                   {{2, 3, 4}}},
                      GroupingCase{"a line of nothing keeps its two legs",
                                   {{2, 0}, {3, 0}, {4, 0}, {5, 5}, {6, -5}},
                                   {{2, 3}, {4}, {5, 6}}},
                      GroupingCase{"zero legs of different days stay apart",
                                   {{2, 0, 250614}, {3, 0, 250615}},
                                   {{2}, {3}}},
                      GroupingCase{"a run left unfinished",
                                   {{2, 100}, {3, -100}, {4, 40}},
                                   {{2, 3}, {4}},
                                   4000}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores and must be unique, so labels
      // that differ only in punctuation would clash: "one-sided" becomes "one_sided".
      std::string name = info.param.what;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

// A small ledger in full: the opening, a two-sided line, two one-sided
// lines of different days, and a run that stopped after its debit leg.
TEST(JournalTextTest, WholeJournalOfASmallLedger) {
  LedgerExtract ledger;
  // Each account gives its number, name, balance brought forward and present balance. The brought
  // forward column sums to zero, so the opening needs no balancing leg, and the accounts with
  // nothing brought forward are left out of it.
  ledger.accounts = {{1, "SALES", -100, -150},
                     {2, "BANK  CURRENT", 100, 190},
                     {3, "RENT", 0, 0},
                     {4, "VAT:OUTPUT", 0, -40}};
  // Each posting gives record, account, date, reference, amount and running balance. Records 4 and
  // 5 cancel across two days, so they form one transaction under the first day, with the second
  // leg carrying its own date in brackets.
  ledger.postings = {{
                         2,
                         2,
                         250614,
                         "INV1  ",
                         50,
                         150,
                     },
                     {3, 1, 250614, "INV1  ", -50, -150},
                     {4, 2, 250614, "A;B   ", 40, 190},
                     {5, 4, 250615, "[X]   ", -40, -40},
                     {6, 3, 250616, "      ", 12.5, 12.5}};
  // The line break in the company name has to become a blank, or "LTD" would start a line outside
  // the journal's comment.
  const Outcome<ExportText> made =
      JournalText(ledger, JournalHeading{"SMALL\nLTD", "2025-06-20"});
  ASSERT_TRUE(made.ok()) << made.reason();
  const ExportText& journal = made.value();
  // A reference shared by both legs appears once, and two different ones are joined by a slash.
  // Double blanks in account names are closed up because two blanks end a name in a journal, and a
  // colon would open a sub-account.
  EXPECT_EQ(journal.text,
            "; SMALL LTD: the nominal ledger, exported on 2025-06-20.\n"
            "; The balances brought forward at the last month end, then "
            "every posting\n"
            "; since; the code in brackets is the posting's record number.\n"
            "\n"
            "2025-06-14 Brought forward\n"
            "    001 SALES                                    -100.00\n"
            "    002 BANK CURRENT                              100.00\n"
            "\n"
            "2025-06-14 (2) INV1\n"
            "    002 BANK CURRENT                               50.00\n"
            "    001 SALES                                     -50.00\n"
            "\n"
            "2025-06-14 (4) A,B / [X]\n"
            "    002 BANK CURRENT                               40.00\n"
            "    004 VAT-OUTPUT                                -40.00  ; "
            "[2025-06-15]\n"
            "\n"
            "2025-06-16 (6)\n"
            "    003 RENT                                       12.50\n"
            "    OUT OF BALANCE                                -12.50\n");
  // An unbalanced run does not fail the export; the warning names the run's first record.
  EXPECT_EQ(journal.warnings,
            (std::vector<std::string>{"the postings from record 6 do not "
                                      "balance: 12.50 is set against \"OUT "
                                      "OF BALANCE\""}));

  // This is 30 February in the second posting, and the refusal names its record number, 3, not its
  // index.
  ledger.postings[1].date = 250230;
  const Outcome<ExportText> refused =
      JournalText(ledger, JournalHeading{"X", ""});
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(refused.reason(), "posting record 3 has no valid date");
}

// Every format refuses a ledger whose amounts money cannot hold rather
// than write a number that is not the books'.
TEST(ExportFormats, RefuseAmountsBeyondMoney) {
  LedgerExtract ledger;
  ledger.accounts = {{1, "BANK", 0, 0}, {2, "SALES", 0, 0}};
  // 9e17 pounds is 9e19 pence, above the 64-bit limit of about 9.2e18. The two amounts cancel, so
  // a check of the balance alone would not notice.
  ledger.postings = {{2, 1, 250615, "A", 9e17, 9e17},
                     {3, 2, 250615, "A", -9e17, -9e17}};
  // An empty reason here would leave the comparisons below proving nothing.
  ASSERT_NE(BeyondMoney(ledger), "");
  const Outcome<ExportText> made[] = {
      JournalText(ledger, JournalHeading{"X", "2025-06-20"}),
      CsvText(ledger),
      BeancountText(ledger, JournalHeading{"X", "2025-06-20"}, {}),
  };
  for (const Outcome<ExportText>& text : made) {
    EXPECT_FALSE(text.ok());
    EXPECT_EQ(text.reason(), BeyondMoney(ledger));
  }
}

TEST(ExportTextTest, IsoDatesOfStoredDateNumbers) {
  EXPECT_EQ(IsoDate(250615), "2025-06-15");
  EXPECT_EQ(IsoDate(871231), "1987-12-31");
  // Two-digit years turn at 50: 49 is 2049 and 50 is 1950.
  EXPECT_EQ(IsoDate(490101), "2049-01-01");
  EXPECT_EQ(IsoDate(500101), "1950-01-01");
  // Leading zeros are lost in a number, so 229 stands for 000229.
  EXPECT_EQ(IsoDate(229), "2000-02-29");
  EXPECT_EQ(IsoDate(880229), "1988-02-29");
  // In turn: zero, 29 February in a common year, month 13, day 32, day 0, a negative number, a
  // fraction and seven digits.
  for (double bad : {0.0, 870229.0, 871301.0, 870132.0, 870100.0, -10101.0,
                     870101.5, 1000000.0})
    EXPECT_FALSE(IsoDate(bad)) << bad;
}

TEST(ExportTextTest, AmountsInPenceWithTwoDecimals) {
  EXPECT_EQ(PenceText(Pence(1234567.891)), "1234567.89");
  // The sign must survive although the whole pounds are zero.
  EXPECT_EQ(PenceText(Pence(-0.05)), "-0.05");
  EXPECT_EQ(PenceText(Pence(0.1 + 0.2)), "0.30");
  EXPECT_EQ(PenceText(Pence(-2310.4)), "-2310.40");
  EXPECT_EQ(PenceText(0), "0.00");
  // Half a penny rounds away from zero on both sides.
  EXPECT_EQ(Pence(0.005), 1);
  EXPECT_EQ(Pence(-0.005), -1);
}

TEST(ExportTextTest, JournalAccountNamesAreOneLevelWithSingleBlanks) {
  EXPECT_EQ(JournalAccountName(46, "BANK CURRENT ACCOUNT          "),
            "046 BANK CURRENT ACCOUNT");
  // Outer blanks go, inner runs shrink to one and the colon becomes a hyphen, which keeps the
  // account on one level.
  EXPECT_EQ(JournalAccountName(7, "  VAT:  INPUT   TAX  "),
            "007 VAT- INPUT TAX");
  EXPECT_EQ(JournalAccountName(500, std::string(30, ' ')), "500");
  // Stored bytes are read as code page 437, where even the control byte 1 has a printable sign.
  EXPECT_EQ(JournalAccountName(12, "R\x82SUM\xC9  \x01"), "012 RéSUM╔ ☺");
}

TEST(ExportTextTest, JournalReferencesCannotStartACommentOrSplitThePayee) {
  EXPECT_EQ(JournalReference("A;B   "), "A,B");
  // A bar would divide payee from note, so it turns into a slash; quotes and brackets do no harm
  // in a description and stay.
  EXPECT_EQ(JournalReference("|P;   "), "/P,");
  EXPECT_EQ(JournalReference("\"[X]\" "), "\"[X]\"");
  EXPECT_EQ(JournalReference("      "), "");
  // The literal is split because a hex escape would otherwise take the 5 as another digit.
  EXPECT_EQ(JournalReference("\x9C"
                             "5    "),
            "£5");
}

TEST(ExportTextTest, CsvFieldsAreQuotedOnlyWhenTheyMustBe) {
  EXPECT_EQ(CsvField("INV1"), "INV1");
  EXPECT_EQ(CsvField("A,B"), "\"A,B\"");
  EXPECT_EQ(CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
  // A leading blank is quoted too, since some readers trim bare fields.
  EXPECT_EQ(CsvField(" LEAD"), "\" LEAD\"");
  EXPECT_EQ(CsvField("a\r\nb"), "\"a\r\nb\"");
  EXPECT_EQ(CsvField(""), "");
}

}  // namespace
}  // namespace books::testing
