// hledger itself is the oracle of the rules: for statements of a few
// banks' shapes, `hledger print` of the statement by the same rules file
// gives the same dates, codes, descriptions, accounts and amounts, line
// for line, as this reader.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "bankstatement/csv_reader.h"
#include "bankstatement/csv_rules.h"
#include "bankstatement/statement_lines.h"
#include "bankstatement/statement_text.h"
#include "tests/kit/file_bytes.h"
#include "tests/kit/shell.h"
#include "tests/kit/temp_dir.h"

namespace books {
namespace {

using testing::OnPath;
using testing::ReadBytes;
using testing::RunShell;
using testing::ShellQuoted;
using testing::TempDir;
using testing::WriteBytes;

// One bank's statement with the rules to read it by. The key of more_rules is the file name that
// an include asks for, and lines is the number of statement lines that should remain after skips
// and ends.
struct BankShape {
  const char* name;
  std::string rules;
  std::string statement;  // bytes as the bank sends them
  std::map<std::string, std::string> more_rules;
  std::size_t lines;
};

// Each shape holds lines that a near miss would get wrong. "Salary refund" stays in 099 because
// its amount starts with a minus and fails the joined matcher. "1.200,00" paid out is -120000
// pence. Under newest-first, T7 comes before T8 on their shared day. In the last shape the pending
// row is skipped and the row of bare commas ends the reading, so two of five records remain and
// the footer is not read as a line.
const BankShape kShapes[] = {
    {"OneAmountColumnQuotedCommasHeader",
     "skip 1\n"
     "fields date, description, reference, amount\n"
     "date-format %d/%m/%Y\n"
     "code %reference\n"
     "account1 046 BANK CURRENT ACCOUNT\n"
     "account2 099 SUSPENSE\n"
     "if TESCO\n"
     "SAINSBURY\n"
     " account2 051 PURCHASES\n"
     "if %description ^Salary\n"
     "& %amount ^[0-9]\n"
     " account2 040 SALES\n"
     "if %reference ^DD\n"
     " account2 060 RENT\n"
     " description Rent by direct debit\n",
     "Date,Description,Reference,Amount\n"
     "02/01/2027,\"Tesco Stores, Leeds\",CARD01,-23.45\n"
     "02/01/2027,\"The \"\"Corner\"\" Shop\",CARD02,-1.20\n"
     "05/01/2027,Salary January,BGC,2500.00\n"
     "05/01/2027,Salary refund,BGC,-12.00\n"
     "07/01/2027,Landlord,DD1234,-650.00\n"
     "08/01/2027,sainsbury's,CARD03,-7.89\n",
     {},
     6},
    {"InAndOutColumnsSemicolonsDecimalComma",
     "separator ;\n"
     "skip 2\n"
     "fields date, description, paid_in, paid_out, balance_\n"
     "date-format %d.%m.%Y\n"
     "decimal-mark ,\n"
     "amount-in %paid_in\n"
     "amount-out %paid_out\n"
     "account1 46\n"
     "account2 99\n"
     "if %description miete|rent\n"
     " account2 60\n",
     "Kontoauszug;;;;\n"
     "Datum;Text;Ein;Aus;Saldo\n"
     "01.02.2027;Miete Februar;;1.200,00;3.800,00\n"
     "03.02.2027;Gehalt;2.500,50;;6.300,50\n"
     "04.02.2027;\"Rent; garage\";;45,5;6.255,00\n",
     {},
     3},
    {"NewestFirstWithBankReferences",
     "fields date, code, description, amount\n"
     "newest-first\n"
     "account1 46\n"
     "account2 99\n"
     "if coffee\n"
     " account2 52\n",
     "2027-03-04,T9,Coffee,-2.50\n"
     "2027-03-03,T8,Coffee,-2.50\n"
     "2027-03-03,T7,Coffee,-2.50\n"
     "2027-03-01,T6,Opening transfer,100\n",
     {},
     4},
    {"Latin1WithIncludeMonthNamesAndBrackets",
     "skip\n"
     "fields date, description, amount\n"
     "date-format %d %b %Y\n"
     "account1 046 BANK CURRENT ACCOUNT\n"
     "account2 99\n"
     "include shops.rules\n",
     "Date,Description,Amount\n"
     "03 Jan 2027,Caf\xE9 Cr\xE8me,(3.50)\n"
     "04 JAN 2027,Na\xEFve Books,-\xA3"
     "12.00\n"
     "05 Jan 2027,Interest,+0.07\n",
     {{"shops.rules",
       "if caf\xC3\xA9\n account2 52\nif books\n account2 53\n"}},
     3},
    {"SkipAndEndInBlocks",
     "fields date, description, amount\n"
     "account1 46\n"
     "account2 99\n"
     "if ^pending\n"
     " skip\n"
     "if ^,*$\n"
     " end\n",
     "2027-04-01,rent,-1\n"
     "pending,card,-2\n"
     "2027-04-02,shop,-3\n"
     ",,\n"
     "footer,not,a line\n",
     {},
     2},
};

// The form both readings are brought to before they are compared. Postings are kept in order, so
// the same two accounts the other way round would not be equal.
struct Posted {
  std::string date, code, description;
  std::vector<std::pair<std::string, std::int64_t>> postings;
  bool operator==(const Posted&) const = default;
};

// GoogleTest finds this by its name and uses it to show the values when a comparison fails.
void PrintTo(const Posted& p, std::ostream* out) {
  *out << p.date << " (" << p.code << ") " << p.description;
  for (const auto& [account, pence] : p.postings)
    *out << " | " << account << " " << pence;
}

// Turns hledger's CSV print, which has one row for each posting, back into transactions. The text
// is parsed by ReadCsv, the reader under test, and failures are recorded by EXPECT since the
// function must return a value.
std::vector<Posted> HledgerPrint(const TempDir& dir, const std::string& csv,
                                 const std::string& rules) {
  const testing::ShellOutcome run =
      RunShell(dir, "hledger -f " + ShellQuoted(csv) + " --rules-file " +
                        ShellQuoted(rules) + " print -O csv");
  EXPECT_EQ(run.status, 0) << run.err;
  const Outcome<std::vector<CsvRecord>> rows = ReadCsv(run.out, ',', "hledger");
  EXPECT_TRUE(rows.ok()) << rows.reason();
  std::vector<Posted> posted;
  std::string transaction;
  // Row 0 is the header. The test of rows.ok() keeps the loop from touching the value of a failed
  // read, as the EXPECT above does not stop the function.
  for (std::size_t r = 1; rows.ok() && r < rows.value().size(); ++r) {
    const std::vector<std::string>& f = rows.value()[r].fields;
    // The first column numbers the transaction, so a change in it opens a new entry. Starting from
    // an empty string makes the first row open one, and posted.back() below then has an entry to
    // refer to.
    if (f[0] != transaction) {
      transaction = f[0];
      posted.push_back({f[1], f[4], f[5], {}});
    }
    const Outcome<std::int64_t> pence = ParseStatementAmount(f[8], 0);
    EXPECT_TRUE(pence.ok()) << pence.reason();
    // An amount that could not be read has already failed the test; 0 only fills its place.
    posted.back().postings.emplace_back(f[7], pence.ok() ? pence.value() : 0);
  }
  return posted;
}

class HledgerOracleTest : public ::testing::TestWithParam<BankShape> {};

TEST_P(HledgerOracleTest, GivesWhatHledgerPrints) {
  if (!OnPath("hledger")) GTEST_SKIP() << "hledger is not installed";
  const BankShape& shape = GetParam();
  TempDir dir;
  // All the rules files go into one directory, since an include is looked up beside the file that
  // names it.
  WriteBytes(dir.File("bank.rules"), shape.rules);
  for (const auto& [name, text] : shape.more_rules)
    WriteBytes(dir.File(name), text);
  WriteBytes(dir.File("statement.csv"), shape.statement);

  // ReadCsvRules is given the function that fetches a file, and calls on it for included files
  // too. The rules come before the statement because ReadCsv needs their separator.
  const Outcome<CsvRules> rules =
      ReadCsvRules(dir.File("bank.rules"),
                   [](const std::string& path) -> Outcome<std::string> {
                     return ReadBytes(path);
                   });
  ASSERT_TRUE(rules.ok()) << rules.reason();
  const Outcome<std::string> text =
      StatementText(ReadBytes(dir.File("statement.csv")), "statement.csv");
  ASSERT_TRUE(text.ok()) << text.reason();
  const Outcome<std::vector<CsvRecord>> records =
      ReadCsv(text.value(), rules.value().separator, "statement.csv");
  ASSERT_TRUE(records.ok()) << records.reason();
  const Outcome<StatementLines> lines =
      ReadStatementLines(records.value(), rules.value(), "statement.csv");
  ASSERT_TRUE(lines.ok()) << lines.reason();
  // Checked against a fixed count so that two readings that both lost lines could not pass by
  // agreeing.
  ASSERT_EQ(lines.value().lines.size(), shape.lines);
  std::vector<Posted> ours;
  // Each line becomes two postings that sum to zero, account1 first as hledger prints them: -23.45
  // on the card is -2345 to the bank account and 2345 to purchases.
  for (const StatementLine& line : lines.value().lines)
    ours.push_back(
        {line.date.Iso(),
         line.code,
         line.description,
         {{line.account1, line.pence}, {line.account2, -line.pence}}});

  // hledger reads UTF-8 only: it is given the statement as this reader
  // decoded it.
  WriteBytes(dir.File("hledger.csv"), text.value());
  EXPECT_EQ(ours,
            HledgerPrint(dir, dir.File("hledger.csv"), dir.File("bank.rules")));
}

// The shape's name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(BankShapes, HledgerOracleTest,
                         ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace books
