/*
 * Follows statement rows through two stages: LinesFrom applies the rules to the CSV and yields
 * dated, signed lines with account texts, and PostingLinesOf turns those into debits and credits
 * on numbered accounts. A refusal can come from either stage, and its wording is checked.
 * FindStatementAccount, which resolves an account text against the ledger's names, is also tested
 * by itself.
 */
#include "bankstatement/statement_lines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bankstatement/posting_lines.h"
#include "tests/bankstatement/statement_reading.h"

namespace books {
namespace {

using ::testing::HasSubstr;
using testing::LinesFrom;

// The patterns tesco and sainsbury are alternatives, while the one after & must match as well as
// the one above it. The order of the blocks matters: a row matched by both the tesco block and the
// ^X block ends on account 53.
const std::string kRules =
    "skip 1\n"
    "fields date, desc, ref, amount\n"
    "date-format %d/%m/%Y\n"
    "account1 046 BANK CURRENT ACCOUNT\n"
    "account2 99\n"
    "description %desc\n"
    "code %ref\n"
    "comment first\n"
    "comment second\n"
    "if tesco\n"
    "sainsbury\n"
    " account2 51\n"
    "if %desc ^card\n"
    "& %amount ^-\n"
    " account2 52\n"
    "if %ref ^X\n"
    " account2 53\n"
    " comment from the if\n"
    "if ^skipme\n"
    " skip 2\n";

std::string Accounts(const StatementLines& read) {
  std::string said;
  for (const StatementLine& line : read.lines)
    said += std::to_string(line.line) + ":" + line.date.Iso() + " " +
            line.description + " " + std::to_string(line.pence) + " " +
            line.account2 + (line.in_suspense ? "?" : "") + " " + line.comment +
            "\n";
  return said;
}

TEST(StatementLinesTest, RulesApplyInFileOrderTheLastAssignmentWinning) {
  // Tesco with ref X1 gets 51 from the first block and then 53 from the ^X block. The card refund
  // matches ^card but its amount has no minus sign, so it keeps 99 and is in suspense.
  const Outcome<StatementLines> read =
      LinesFrom(kRules,
                "Date,Description,Ref,Amount\n"
                "02/01/2027,TESCO STORES,,-10.00\n"
                "02/01/2027,Sainsbury's,,-2.00\n"
                "03/01/2027,CARD PAYMENT,,-3.00\n"
                "03/01/2027,card refund,,3.00\n"
                "04/01/2027,Tesco,X1,-4.00\n"
                "skipme,,,\n"
                "not even,a,date,\n"
                "05/01/2027,Salary,,1000\n");
  ASSERT_TRUE(read.ok()) << read.reason();
  EXPECT_EQ(Accounts(read.value()),
            "2:2027-01-02 TESCO STORES -1000 51 second\n"
            "3:2027-01-02 Sainsbury's -200 51 second\n"
            "4:2027-01-03 CARD PAYMENT -300 52 second\n"
            "5:2027-01-03 card refund 300 99? second\n"
            "6:2027-01-04 Tesco -400 53 from the if\n"
            "9:2027-01-05 Salary 100000 99? second\n");
  EXPECT_EQ(read.value().skipped, 2);
}

TEST(StatementLinesTest, NewestFirstIsTurnedRoundKeepingOneDaysOrder) {
  const std::string rules =
      "fields date, description, amount-in, amount-out\n"
      "account1 46\naccount2 99\n";
  // The first pass gives no hint, so the falling dates alone must show the order.
  for (const std::string& hint :
       {std::string(""), std::string("newest-first\n")}) {
    const Outcome<StatementLines> read =
        LinesFrom(rules + hint,
                  "2027-01-03,c,,1\n2027-01-02,b2,2,\n2027-01-02,b1,3,\n2027-"
                  "01-01,a,,4\n");
    ASSERT_TRUE(read.ok()) << read.reason();
    std::string order;
    for (const StatementLine& line : read.value().lines)
      order += line.description + "=" + std::to_string(line.pence) + " ";
    // The whole file is reversed, not sorted by date: b1 stands below b2 in the file and so comes
    // first, where a stable sort would leave b2 ahead.
    EXPECT_EQ(order, "a=-400 b1=300 b2=200 c=-100 ");
  }
}

TEST(StatementLinesTest, LinesThatCannotBePostedAreRefusedByLineAndField) {
  const std::string inout =
      "fields date, description, amount-in, amount-out\n"
      "account1 46\naccount2 99\n";
  const struct {
    std::string rules, csv, said;
  } cases[] = {
      {kRules, "h\n31/02/2027,x,,1\n",
       "bank.csv line 2, date: \"31/02/2027\" is not a day"},
      {kRules, "h\n01/02/2027,x,,1..2\n",
       "bank.csv line 2, amount: \"1..2\" is not an amount"},
      {kRules, "h\n01/02/2027,x,,0.00\n",
       "bank.csv line 2, amount: the amount is empty or zero"},
      {inout, "2027-01-01,x,1,2\n",
       "line 1, amount-in: both amount-in and amount-out have a value"},
      {inout, "2027-01-01,x,0,\n",
       "line 1, amount-in: neither amount-in nor amount-out"},
      {inout, "2027-01-01,x,1\n",
       "bank.csv line 1 has 3 fields; the fields list names 4"},
      {"fields date, description, amount\naccount1 46\nif shop\n account2 5\n",
       "2027-01-01,bread,1\n",
       "line 1, account2: no rule places this line, and there is no top-level "
       "account2"},
      {"fields date, description, amount\naccount1 %description\n"
       "account2 9\n",
       "2027-01-01,,1\n", "line 1, account1: no rule names the bank account"},
  };
  for (const auto& c : cases) {
    const Outcome<StatementLines> read = LinesFrom(c.rules, c.csv);
    ASSERT_FALSE(read.ok()) << c.csv;
    EXPECT_THAT(read.reason(), HasSubstr(c.said));
  }
}

// Account n is at index n - 1, so index 45 is account 46. Names are padded with blanks, and 51 and
// 52 share one so that a search by name can be ambiguous.
const std::vector<std::string> kNames = [] {
  std::vector<std::string> names(99, std::string(30, ' '));
  names[45] = "BANK CURRENT ACCOUNT          ";
  names[50] = "PURCHASES                     ";
  names[51] = "PURCHASES                     ";
  names[98] = "SUSPENSE                      ";
  return names;
}();

TEST(PostingLinesTest, FindsAccountsByNumberOrByTheExportsName) {
  // A number may have a leading zero; a name, after the number or alone, is compared without
  // regard to case, runs of blanks or padding.
  const struct {
    std::string text;
    int account;
  } found[] = {{"46", 46},
               {"046", 46},
               {"046 BANK CURRENT ACCOUNT", 46},
               {"46  bank   current account ", 46},
               {"Suspense", 99},
               {"99", 99}};
  for (const auto& c : found) {
    const Outcome<int> account = FindStatementAccount(c.text, kNames);
    ASSERT_TRUE(account.ok()) << c.text << ": " << account.reason();
    EXPECT_EQ(account.value(), c.account) << c.text;
  }
  // In 046 BANK DEPOSIT the number exists but the name disagrees, and that is refused rather than
  // settled by the number. Likewise a name borne by two accounts is not settled by taking the
  // first.
  const struct {
    std::string text, said;
  } refused[] = {
      {"0", "the ledger has no account 0 (it has 1 to 99)"},
      {"100", "no account 100"},
      {"046 BANK DEPOSIT",
       "account 046 is named BANK CURRENT ACCOUNT, not "
       "BANK DEPOSIT"},
      {"assets:bank", "the ledger has no account named ASSETS-BANK"},
      {"purchases", "two accounts are named PURCHASES (51 and 52)"},
  };
  for (const auto& c : refused) {
    const Outcome<int> account = FindStatementAccount(c.text, kNames);
    ASSERT_FALSE(account.ok()) << c.text;
    EXPECT_THAT(account.reason(), HasSubstr(c.said));
  }
}

TEST(PostingLinesTest, MoneyInDebitsTheBankAndMoneyOutCreditsIt) {
  const Outcome<StatementLines> read =
      LinesFrom(kRules,
                "h\n02/01/2027,TESCO Stores Ltd,,-10.05\n"
                "03/01/2027,Salary  for  Jan,PAY\xC3\xA9"
                "99,1000\n");
  ASSERT_TRUE(read.ok()) << read.reason();
  const Outcome<std::vector<ImportLine>> lines =
      PostingLinesOf(read.value(), kNames, "bank.csv", 1000000000);
  ASSERT_TRUE(lines.ok()) << lines.reason();
  ASSERT_EQ(lines.value().size(), 2u);
  // The sign of -10.05 becomes the choice of sides, so pence is 1005. The row has no code, so the
  // reference is taken from the description.
  const ImportLine& out = lines.value()[0];
  EXPECT_EQ(out.date_number, 270102);
  EXPECT_EQ(out.debit_account, 51);
  EXPECT_EQ(out.credit_account, 46);
  EXPECT_EQ(out.pence, 1005);
  EXPECT_EQ(out.reference, "TESCO");
  const ImportLine& in = lines.value()[1];
  EXPECT_EQ(in.debit_account, 46);
  EXPECT_EQ(in.credit_account, 99);
  EXPECT_EQ(in.pence, 100000);
  EXPECT_EQ(in.reference, "PAY99");  // the ledger's references are ASCII
}

TEST(PostingLinesTest, RefusesWhatTheLedgerCannotHold) {
  // An empty `said` marks a row that must be accepted: 2049 is the last year taken, 2050 the first
  // refused. 10000000.00 is 1000000000 pence, equal to the limit passed to PostingLinesOf, and is
  // already too much.
  const struct {
    std::string csv, said;
  } cases[] = {
      {"h\n02/01/2027,x,X,-1\n",
       "bank.csv line 2, account2: the ledger has "
       "no account 53"},
      {"h\n02/01/2049,x,,1\n", ""},
      {"h\n02/01/2050,x,,1\n",
       "bank.csv line 2, date: 2050-01-02 is outside "
       "1950 to 2049"},
      {"h\n02/01/2027,x,,10000000.00\n",
       "line 2, amount: the amount is beyond what a posting run takes"},
  };
  std::vector<std::string> names = kNames;
  // Leaves accounts 1 to 52, so the 53 set by the ref rule does not exist while 46 and 51 do.
  names.resize(52);
  names[45] = "BANK CURRENT ACCOUNT";
  for (const auto& c : cases) {
    const Outcome<StatementLines> read = LinesFrom(
        "skip 1\nfields date, desc, ref, amount\ndate-format %d/%m/%Y\n"
        "account1 46\naccount2 51\nif %ref X\n account2 53\n",
        c.csv);
    ASSERT_TRUE(read.ok()) << read.reason();
    const Outcome<std::vector<ImportLine>> lines =
        PostingLinesOf(read.value(), names, "bank.csv", 1000000000);
    if (c.said.empty()) {
      EXPECT_TRUE(lines.ok()) << lines.reason();
      continue;
    }
    ASSERT_FALSE(lines.ok()) << c.csv;
    EXPECT_THAT(lines.reason(), HasSubstr(c.said));
  }
  // As texts 46 and 046 differ; they prove to be one account once resolved to numbers, and a
  // posting may not have the bank on both sides.
  const Outcome<StatementLines> same =
      LinesFrom("fields date, description, amount\naccount1 46\naccount2 046\n",
                "2027-01-01,x,1\n");
  const Outcome<std::vector<ImportLine>> refused =
      PostingLinesOf(same.value(), names, "bank.csv", 1000000000);
  ASSERT_FALSE(refused.ok());
  EXPECT_THAT(refused.reason(), HasSubstr("account 46 is the bank account"));
}

// The bank's balance after each line, for the reconciliation: hledger's
// balance field (balance1 the same); balances of other accounts are not.
TEST(StatementLinesTest, ABalanceColumnIsReadIntoPenceAndMayBeEmpty) {
  for (const char* name : {"balance", "balance1"}) {
    const Outcome<StatementLines> read =
        LinesFrom(std::string("fields date, description, amount, ") + name +
                      "\naccount1 46\naccount2 99\n",
                  "2027-01-02,a,-1.50,\"1,998.50\"\n2027-01-03,b,2,\n");
    ASSERT_TRUE(read.ok()) << read.reason();
    // The quotes keep the comma of 1,998.50 inside one field. An empty balance has to stay absent,
    // since zero would be a real balance.
    EXPECT_EQ(read.value().lines[0].balance, 199850);
    EXPECT_FALSE(read.value().lines[1].balance.has_value());
  }
  const Outcome<StatementLines> bad = LinesFrom(
      "fields date, description, amount, balance\naccount1 "
      "46\naccount2 99\n",
      "2027-01-02,a,-1.50,lots\n");
  EXPECT_THAT(bad.reason(), HasSubstr("bank.csv line 1, balance:"));
  EXPECT_THAT(testing::RulesFrom("fields date, amount, balance2\n").reason(),
              HasSubstr("the field balance2 is not supported"));
}

}  // namespace
}  // namespace books
