/*
 * Checks how a bank statement is reconciled with the ledger of account 46, and what is remembered
 * from one statement to the next. Statement turns CSV text into import lines, and Books gathers
 * postings, a balance and the BANKSEEN text from Import and Type calls. Books::Reconcile hands
 * these to the code under test, and Mark writes the result back into the text, where the next
 * reconciliation finds it.
 */
#include "bankstatement/reconciliation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bankstatement/imported_lines.h"
#include "bankstatement/posting_lines.h"
#include "tests/bankstatement/statement_reading.h"

namespace books {
namespace {

using ::testing::HasSubstr;
using testing::LinesFrom;

const std::string kRules =
    "skip 1\n"
    "fields date, description, amount, balance\n"
    "account1 46\n"
    "account2 99\n";

// A statement of account 46 by kRules.
std::vector<ImportLine> Statement(const std::string& csv) {
  const Outcome<StatementLines> read =
      LinesFrom(kRules, "date,description,amount,balance\n" + csv);
  EXPECT_TRUE(read.ok()) << read.reason();
  const std::vector<std::string> names(100, "ACCOUNT");
  const Outcome<std::vector<ImportLine>> lines =
      PostingLinesOf(read.value(), names, "bank.csv", 100000000);
  EXPECT_TRUE(lines.ok()) << lines.reason();
  return lines.value();
}

// The ledger and BANKSEEN of account 46 as one import of `imported` and
// the typed postings after it would leave them.
struct Books {
  std::int64_t balance = 0;
  std::vector<BankPosting> postings;
  std::string seen;

  // With kPosted the lines are both recorded in `seen` and posted; with another kind they are
  // recorded alone, so the balance stays put.
  void Import(const std::vector<ImportLine>& lines,
              SeenLine kind = SeenLine::kPosted) {
    const std::vector<std::string> fingerprints = LineFingerprints(lines);
    seen = ImportedLinesText(seen, fingerprints, kind);
    if (kind != SeenLine::kPosted) return;
    // source.pence carries the sign; the import line's own pence has none, its direction being
    // given by the debit and credit accounts.
    for (const ImportLine& line : lines)
      Type(line.date_number, line.reference, line.source.pence);
  }
  void Type(int date, const std::string& reference, std::int64_t pence) {
    postings.push_back({date, reference, pence});
    balance += pence;
  }
  // Leaves balance and seen alone, so an item still outstanding can afterwards be known only
  // through the marks.
  void MonthEnd() { postings.clear(); }

  Reconciliation Reconcile(const std::vector<ImportLine>& lines,
                           std::int64_t closing) const {
    ReconciliationInput input;
    input.account = 46;
    input.lines = lines;
    input.fingerprints = LineFingerprints(lines);
    input.closing_pence = closing;
    input.balance_pence = balance;
    input.postings = postings;
    const Outcome<SeenMarks> marks = ReadSeenMarks(seen, "BANKSEEN");
    EXPECT_TRUE(marks.ok()) << marks.reason();
    input.marks = marks.value();
    // The qualifier is needed: inside Books the plain name finds this member, not the free
    // function.
    return books::Reconcile(input);
  }
  void Mark(const Reconciliation& reconciliation) {
    ASSERT_EQ(reconciliation.MarkRefusal(), "");
    seen = ReconciliationMarksText(seen, reconciliation.Marks());
  }
};

// 1000.00 - 20.00 + 500.00 = 1480.00, the closing balance of 148000 pence that the March tests
// pass in.
const char kMarch[] =
    "2027-03-01,Opening transfer,1000.00,1000.00\n"
    "2027-03-05,TESCO,-20.00,980.00\n"
    "2027-03-09,Salary,500.00,1480.00\n";

TEST(ReconciliationTest, AStatementAllImportedAgreesWithNothingToExplain) {
  Books books;
  const std::vector<ImportLine> march = Statement(kMarch);
  books.Import(march);
  const Reconciliation r = books.Reconcile(march, 148000);
  EXPECT_EQ(r.ledger_pence, 148000);
  EXPECT_EQ(r.imported, 3);
  EXPECT_TRUE(r.not_on_statement.empty());
  EXPECT_TRUE(r.not_in_ledger.empty());
  EXPECT_TRUE(r.Agrees());
  EXPECT_EQ(r.MarkRefusal(), "");
}

TEST(ReconciliationTest, AnUnpresentedChequeExplainsTheDifference) {
  Books books;
  const std::vector<ImportLine> march = Statement(kMarch);
  books.Import(march);
  books.Type(270307, "CHQ101", -4550);
  // Typed after the statement's last date: not part of its balance.
  books.Type(270312, "CHQ102", -1000);
  // The balance field is 148000 - 4550 - 1000 = 142450. Leaving out CHQ102, dated 12 March against
  // a last line of 9 March, gives 143450, which is 4550 short of the statement.
  const Reconciliation r = books.Reconcile(march, 148000);
  EXPECT_EQ(r.ledger_pence, 148000 - 4550);
  ASSERT_EQ(r.not_on_statement.size(), 1u);
  EXPECT_EQ(r.not_on_statement[0].item.reference, "CHQ101");
  EXPECT_EQ(r.Difference(), 4550);
  EXPECT_EQ(r.Explained(), 4550);
  EXPECT_TRUE(r.Agrees());
  // A penny out is not reconciled.
  EXPECT_FALSE(books.Reconcile(march, 148001).Agrees());
}

TEST(ReconciliationTest, LinesNotImportedExplainButKeepTheMarkOff) {
  Books books;
  const std::vector<ImportLine> march = Statement(kMarch);
  // Without the salary the ledger stands at 98000. The missing 50000 is explained by the line not
  // in the ledger, so the sums agree, yet marking is refused until it is imported.
  books.Import({march[0], march[1]});
  const Reconciliation r = books.Reconcile(march, 148000);
  ASSERT_EQ(r.not_in_ledger.size(), 1u);
  EXPECT_EQ(r.not_in_ledger[0].description, "Salary");
  EXPECT_FALSE(r.not_in_ledger[0].taken_out);
  EXPECT_TRUE(r.Agrees());
  EXPECT_THAT(r.MarkRefusal(), HasSubstr("1 statement line is not in the "
                                         "ledger: import them"));
}

TEST(ReconciliationTest, ALineTakenOutIsPairedWithTheTypedPostingForIt) {
  Books books;
  const std::vector<ImportLine> march = Statement(kMarch);
  books.Import({march[0], march[2]});
  // The TESCO line is recorded without a posting, and the typed -2000 stands for it: 100000 +
  // 50000 - 2000 = 148000. The two have equal pence, and dates a day apart do not keep them from
  // pairing.
  books.Import({march[1]}, SeenLine::kTakenOut);
  books.Type(270304, "TESCO", -2000);  // typed the day before the bank's
  const Reconciliation r = books.Reconcile(march, 148000);
  EXPECT_TRUE(r.not_on_statement.empty());
  EXPECT_TRUE(r.not_in_ledger.empty());
  ASSERT_EQ(r.paired.size(), 1u);
  EXPECT_EQ(r.paired[0].line.description, "TESCO");
  EXPECT_TRUE(r.Agrees());
  EXPECT_EQ(r.MarkRefusal(), "");
}

// The next statement starts from the marks of the last: what it settled is
// not listed again, and what it left outstanding is still listed after a
// month end has emptied the posting file.
TEST(ReconciliationTest, TheNextStatementStartsFromTheLastReconciliation) {
  Books books;
  const std::vector<ImportLine> march = Statement(kMarch);
  books.Import({march[0], march[2]});
  books.Import({march[1]}, SeenLine::kTakenOut);
  books.Type(270304, "TESCO", -2000);
  books.Type(270307, "CHQ101", -4550);
  const Reconciliation first = books.Reconcile(march, 148000);
  ASSERT_TRUE(first.Agrees());
  books.Mark(first);
  // `first` has to be reconciled and marked before this, since CHQ101 now survives only in the
  // marks and in the balance of 143450.
  books.MonthEnd();

  // April overlaps March's last line; the cheque is still not presented.
  const std::vector<ImportLine> april = Statement(
      "2027-03-09,Salary,500.00,1480.00\n"
      "2027-04-02,Rent,-300.00,1180.00\n");
  // Salary was posted in March, and importing it again would count it twice in the balance. Rent
  // takes 143450 to 113450, which is 4550 below the statement's 118000: the carried cheque.
  books.Import({april[1]});
  const Reconciliation second = books.Reconcile(april, 118000);
  EXPECT_EQ(second.settled_before, 1);
  EXPECT_EQ(second.imported, 1);
  ASSERT_TRUE(second.previous.has_value());
  EXPECT_EQ(second.previous->date.Iso(), "2027-03-09");
  ASSERT_EQ(second.not_on_statement.size(), 1u);
  EXPECT_EQ(second.not_on_statement[0].item.reference, "CHQ101");
  EXPECT_TRUE(second.not_on_statement[0].carried);
  EXPECT_TRUE(second.Agrees());
  books.Mark(second);

  // May shows the cheque presented, taken out at the review as typed.
  const std::vector<ImportLine> may =
      Statement("2027-05-03,CHEQUE 101,-45.50,1134.50\n");
  // No posting is added, as the cheque lowered the balance in March. That is still 113450, and the
  // statement now comes down to it: 1180.00 - 45.50 = 1134.50.
  books.Import(may, SeenLine::kTakenOut);
  const Reconciliation third = books.Reconcile(may, 113450);
  EXPECT_TRUE(third.not_on_statement.empty());
  ASSERT_EQ(third.paired.size(), 1u);
  EXPECT_TRUE(third.paired[0].posting.carried);
  EXPECT_TRUE(third.Agrees());
  books.Mark(third);
  const Outcome<SeenMarks> marks = ReadSeenMarks(books.seen, "BANKSEEN");
  ASSERT_TRUE(marks.ok()) << marks.reason();
  // Once paired, the cheque must drop out of the marks, or the next statement would list it again.
  EXPECT_TRUE(marks.value().last.at(46).outstanding.empty());
}

TEST(ReconciliationTest, TwoPostingsAlikeAreTwoItems) {
  Books books;
  const std::vector<ImportLine> march =
      Statement("2027-03-01,Fee,-5.00,-5.00\n2027-03-01,Fee,-5.00,-10.00\n");
  books.Import({march[0]});
  books.Type(270301, "FEE", -500);  // typed, alike the imported one
  // Two postings of -500 and two statement lines meet at -1000. Still the typed posting is not
  // matched to the second line, which was neither imported nor taken out; each is listed on its
  // own side and the two cancel.
  const Reconciliation r = books.Reconcile(march, -1000);
  ASSERT_EQ(r.not_on_statement.size(), 1u);
  ASSERT_EQ(r.not_in_ledger.size(), 1u);
  EXPECT_TRUE(r.Agrees());
}

TEST(SeenMarksTest, AFileOfTheImportAloneReadsAsBefore) {
  const std::string old = std::string(kImportedLinesHeading) +
                          "P\t46|2027-03-01|100000|D:OPENING|1\n";
  const Outcome<SeenMarks> marks = ReadSeenMarks(old, "BANKSEEN");
  ASSERT_TRUE(marks.ok()) << marks.reason();
  EXPECT_EQ(marks.value().posted.size(), 1u);
  EXPECT_TRUE(marks.value().last.empty());
  const Outcome<std::set<std::string>> known =
      ReadImportedLines(old, "BANKSEEN");
  ASSERT_TRUE(known.ok());
  EXPECT_EQ(known.value().count("46|2027-03-01|100000|D:OPENING|1"), 1u);
}

TEST(SeenMarksTest, TakenOutAndReconciledLinesAreNotOfferedAgain) {
  const std::string text = ImportedLinesText(
      ImportedLinesText("", {"46|2027-03-01|1|D:A|1"}, SeenLine::kTakenOut),
      {"46|2027-03-02|2|D:B|1"}, SeenLine::kReconciled);
  // The L line adds no third entry: the count stays at the two lines recorded before it.
  const Outcome<std::set<std::string>> known =
      ReadImportedLines(text + "L\t46|2027-03-01|1|X|1\n", "BANKSEEN");
  ASSERT_TRUE(known.ok()) << known.reason();
  EXPECT_EQ(known.value().size(), 2u);
}

TEST(SeenMarksTest, DamagedMarksAreRefusedWithTheirLine) {
  // The O line has its five parts and is refused for its place, as nothing but the heading comes
  // before it; the L line has four parts.
  const struct {
    std::string line;
    std::string said;
  } cases[] = {
      {"C\t46|2027-13-01|5\n", "line 2: "},
      {"O\t46|2027-03-01|5|X|1\n", "before any reconciliation"},
      {"L\t46|2027-03-01|5|X\n", "five parts"},
      {"R\tnot a fingerprint\n", "five parts"},
      {"Q\t46\n", "not a line of imported statement lines"},
  };
  for (const auto& c : cases) {
    const Outcome<SeenMarks> marks =
        ReadSeenMarks("# heading\n" + c.line, "BANKSEEN");
    EXPECT_FALSE(marks.ok()) << c.line;
    EXPECT_THAT(marks.reason(), HasSubstr(c.said)) << c.line;
  }
}

}  // namespace
}  // namespace books
