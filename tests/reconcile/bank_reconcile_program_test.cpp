// LGRECON end to end: a statement imported through LGBANK and a cheque
// typed into LGPOST; the statement and its rules named on the screen, the
// BANK RECONCILIATION printed, its verdict on the screen, and the marking
// asked for and kept in BANKSEEN.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/kit/file_bytes.h"
#include "tests/nominal/ledger_fixture.h"
#include "tests/posting/posting_keys.h"

namespace books::testing {
namespace {

using ::testing::HasSubstr;

const char kRules[] =
    "skip 1\n"
    "fields date, description, amount, balance\n"
    "date-format %d/%m/%Y\n"
    "account1 1\n"
    "account2 6\n";

const char kStatement[] =
    "Date,Description,Amount,Balance\n"
    "02/03/1987,Invoice 17,120.00,120.00\n"
    "04/03/1987,Window cleaner,-8.00,112.00\n";

class BankReconcileTest : public ::testing::Test {
 protected:
  BankReconcileTest() : files(h, 6) {
    WriteBytes(Statement(), kStatement);
    WriteBytes(Rules(), kRules);
    const SessionResult imported =
        h.Run("LGBANK", FileKeys() + "A\rIMPORTED\rE\rE\r" + kLeaveSession);
    EXPECT_EQ(imported.status, 0) << imported.message;
    const SessionResult typed =
        h.Run("LGPOST",
              "\r" + LineKeys("030387", "6", "CHQ1", "10", "1", "CHQ1", "10") +
                  "E\rCHEQUE\rE\rN" + kLeaveSession);
    EXPECT_EQ(typed.status, 0) << typed.message;
  }
  std::string Statement() const { return h.Dir().File("statement.csv"); }
  std::string Rules() const { return h.Dir().File("bank.rules"); }
  std::string Seen() const { return ReadBytes(h.Dir().File("BANKSEEN")); }
  std::string FileKeys() const { return Statement() + "\r" + Rules() + "\r"; }

  Harness h;
  LedgerFiles files;
};

TEST_F(BankReconcileTest, TheReportIsPrintedAndAnAgreedOneMarked) {
  const std::string before = Seen();
  const SessionResult result =
      h.Run("LGRECON", FileKeys() + "\rY" + "\r\r\rN" + "E\r" + kLeaveSession);
  ASSERT_EQ(result.status, 0) << result.message;
  const std::string printed = h.Printed();
  EXPECT_THAT(printed, HasSubstr("BANK RECONCILIATION"));
  EXPECT_THAT(printed, HasSubstr("POSTINGS IN THE LEDGER NOT ON THE STATEMENT\n"
                                 "  03.03.87  CHQ1"));
  EXPECT_THAT(printed, HasSubstr("\nRECONCILED\n"));
  // Reconciled again at once, it starts from the marks just made.
  EXPECT_THAT(printed, HasSubstr("2, 0 IMPORTED, 2 SETTLED BEFORE\n"
                                 "LAST RECONCILED AT 04.03.87"));
  const std::string seen = Seen();
  ASSERT_GT(seen.size(), before.size());
  EXPECT_EQ(seen.substr(0, before.size()), before);
  EXPECT_THAT(
      seen.substr(before.size()),
      HasSubstr("C\t1|1987-03-04|11200\nO\t1|1987-03-03|-1000|CHQ1|1\n"));
}

TEST_F(BankReconcileTest, OneThatDoesNotAgreeIsShownSoAndNotMarked) {
  const std::string before = Seen();
  EXPECT_EQ(h.Run("LGRECON", FileKeys() + "100\r").status, kExitKeysExhausted);
  EXPECT_EQ(h.Row(15).substr(0, 41),
            "NOT RECONCILED: 12.00 Cr is not explained");
  EXPECT_THAT(h.Row(23), HasSubstr("statement.csv: not reconciled"));
  EXPECT_THAT(h.Printed(), HasSubstr("NOT RECONCILED: NOT EXPLAINED"));
  EXPECT_EQ(Seen(), before);
  // A statement the rules cannot read is refused in words on the screen.
  WriteBytes(Rules(), "fields date\n");
  EXPECT_EQ(h.Run("LGRECON", FileKeys() + "\r").status, kExitKeysExhausted);
  EXPECT_THAT(h.Row(15), HasSubstr("no rule gives the amount"));
  EXPECT_EQ(Seen(), before);
}

}  // namespace
}  // namespace books::testing
