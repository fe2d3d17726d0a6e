/*
 * Checks how a rules file becomes the settings and the ordered list of blocks that statements are
 * read by, and what is refused. RulesFrom, given one text or several named files, hands back the
 * parsed rules or a reason. The accepted subset and the order of included files are checked field
 * by field; the refusals are a table of rules with the words their message must contain, most of
 * them built by adding a rule to a small complete base.
 */
#include "bankstatement/csv_rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/bankstatement/statement_reading.h"

namespace books {
namespace {

using ::testing::HasSubstr;
using testing::RulesFrom;

const std::string kBase =
    "fields date, description, amount\n"
    "account1 46\n"
    "account2 99\n";

TEST(CsvRulesTest, ReadsTheSubset) {
  const Outcome<CsvRules> rules = RulesFrom(
      "# a bank's rules\n"
      "; comments both ways\n"
      "skip\n"
      "separator ;\n"
      "fields Date, , Desc, amount-in, amount-out, Ref\n"
      "date-format %d/%m/%Y\n"
      "decimal-mark ,\n"
      "newest-first\n"
      "account1: 046 BANK CURRENT ACCOUNT\n"
      "account2 099 SUSPENSE\n"
      "description %desc\n"
      "code %ref\n"
      "\n"
      "if\n"
      "%desc tesco\n"
      "& %amount-out [1-9]\n"
      "sainsbury\n"
      " account2 051 PURCHASES\n"
      "   # a comment among the rules\n"
      " comment groceries\n"
      "if ^refund\n"
      " skip\n");
  ASSERT_TRUE(rules.ok()) << rules.reason();
  const CsvRules& r = rules.value();
  // A bare "skip" counts as one line.
  EXPECT_EQ(r.skip_lines, 1);
  EXPECT_EQ(r.separator, ';');
  // Names are lowered in case, and an unnamed column keeps its place as an empty string, so that
  // the names after it still point at the right columns.
  EXPECT_EQ(r.field_names,
            (std::vector<std::string>{"date", "", "desc", "amount-in",
                                      "amount-out", "ref"}));
  EXPECT_EQ(r.date_format, "%d/%m/%Y");
  EXPECT_EQ(r.decimal_mark, ',');
  EXPECT_TRUE(r.newest_first);
  // An assignment outside an if block becomes a block of its own, in file order: account1,
  // account2, description and code, then the two if blocks make six.
  ASSERT_EQ(r.blocks.size(), 6u);
  EXPECT_EQ(r.blocks[0].assignments[0].value, "046 BANK CURRENT ACCOUNT");
  const RuleBlock& groceries = r.blocks[4];
  ASSERT_EQ(groceries.matchers.size(), 3u);
  // Columns count from 1 with the unnamed one included, so %desc is 3 and %amount-out is 5. Column
  // 0 stands for a matcher that names no field, as with "sainsbury". The indented comment line
  // adds no assignment, which leaves account2 and comment as the two.
  EXPECT_EQ(groceries.matchers[0].column, 3);
  EXPECT_EQ(groceries.matchers[1].column, 5);
  EXPECT_TRUE(groceries.matchers[1].and_with_previous);
  EXPECT_EQ(groceries.matchers[2].column, 0);
  EXPECT_EQ(groceries.assignments.size(), 2u);
  EXPECT_EQ(r.blocks[5].skip, 1);
}

TEST(CsvRulesTest, IncludesAreReadWhereTheyStandRelativeToTheirFile) {
  // The path more.rules is looked up beside shops.rules, in common, and not beside bank.rules. Two
  // blocks from the base, then rent, tesco and the closing account2 make five; rent comes before
  // tesco because its include stands above it.
  const Outcome<CsvRules> rules = RulesFrom({
      {"bank.rules", kBase + "include common/shops.rules\naccount2 98\n"},
      {"common/shops.rules", "include more.rules\nif tesco\n account2 51\n"},
      {"common/more.rules", "if rent\n account2 60\n"},
  });
  ASSERT_TRUE(rules.ok()) << rules.reason();
  const std::vector<RuleBlock>& blocks = rules.value().blocks;
  ASSERT_EQ(blocks.size(), 5u);
  EXPECT_EQ(blocks[2].matchers[0].regex.pattern(), "rent");
  EXPECT_EQ(blocks[3].matchers[0].regex.pattern(), "tesco");
  EXPECT_EQ(blocks[4].assignments[0].value, "98");
}

// A rules text and a part of the reason expected; the part often leaves out the file name and
// begins at the line.
struct Refused {
  std::string rules;
  std::string said;
};

class CsvRulesRefusalTest : public ::testing::TestWithParam<Refused> {};

// Anything outside the subset stops the import where it stands, rather
// than post a statement otherwise than its owner wrote.
TEST_P(CsvRulesRefusalTest, NamesTheFileTheLineAndWhat) {
  const Outcome<CsvRules> rules = RulesFrom(GetParam().rules);
  ASSERT_FALSE(rules.ok());
  EXPECT_THAT(rules.reason(), HasSubstr(GetParam().said));
}

INSTANTIATE_TEST_SUITE_P(
    OutsideTheSubset, CsvRulesRefusalTest,
    ::testing::Values(
        Refused{kBase + "status *\n",
                "bank.rules line 4: the field status is not supported"},
        Refused{kBase + "currency GBP\n", "line 4: the field currency is not"},
        Refused{kBase + "amount2 %3\n", "line 4: the field amount2 is not"},
        Refused{kBase + "if x\n account3 12\n",
                "line 5: the field account3 is not supported"},
        Refused{kBase + "balance-type ==\n", "line 4: the field balance-type"},
        Refused{"fields date, status, amount\n",
                "line 1: the field status is not supported"},
        Refused{kBase + "if,account2\nshop,51\n",
                "line 4: if tables are not supported"},
        Refused{kBase + "timezone UTC\n",
                "line 4: \"timezone\" is not a rule this reader knows"},
        Refused{kBase + " account2 12\n",
                "line 4: an indented rule outside an if block"},
        Refused{kBase + "if\n& shop\n account2 1\n",
                "line 5: & joins a matcher to the one before"},
        Refused{kBase + "if !shop\n account2 1\n",
                "line 4: negated matchers (!) are not supported"},
        Refused{kBase + "if %payee shop\n account2 1\n",
                "line 4: %payee is not a field of the fields list"},
        Refused{kBase + "if shop(\n account2 1\n",
                "line 4: \"shop(\" is not a regular expression"},
        Refused{kBase + "if (a)\\1\n account2 1\n",
                "line 4: back-references (\\1) are not supported"},
        // The C library would copy these into millions of parts.
        Refused{kBase + "if SAI+++++++++++++BURY\n account2 1\n",
                "line 4: \"SAI+++++++++++++BURY\": a repetition of a "
                "repetition"},
        Refused{kBase + "if ((a{20}){20}){20}\n account2 1\n",
                "the expression is too complex"},
        Refused{kBase + "if a{1,1000}\n account2 1\n",
                "a repetition of more than 255 is not supported"},
        Refused{kBase + "if shop\n", "line 4: an if block needs at least one"},
        Refused{kBase + "if shop\n intra-day-reversed\n",
                "line 5: \"intra-day-reversed\" is not a rule an if block"},
        Refused{kBase + "end\n", "line 4: end is a rule of an if block"},
        Refused{kBase + "date-format %d.%m.%Y %Z\n",
                "line 4: date-format: %Z is not supported"},
        Refused{kBase + "decimal-mark ;\n",
                "line 4: decimal-mark takes . or ,"},
        Refused{kBase + "separator ab\n", "line 4: separator takes one"},
        Refused{kBase + "skip two\n", "line 4: skip takes a number"},
        Refused{kBase + "include missing.rules\n",
                "missing.rules: no such file (included from bank.rules line "
                "4)"},
        Refused{kBase + "include bank.rules\n", "includes nest deeper than"},
        Refused{"fields when, description, amount\naccount1 46\n",
                "bank.rules: no rule gives the date"},
        Refused{"fields date, description, value\naccount1 46\n",
                "bank.rules: no rule gives the amount"},
        Refused{"fields date, description, amount\n",
                "bank.rules: no rule gives account1"}));

}  // namespace
}  // namespace books
