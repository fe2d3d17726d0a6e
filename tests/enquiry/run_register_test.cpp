// The run register's text: what reads back to the same text, and what is
// refused with the line and the reason.
#include "nominal/run_register.h"

#include <gtest/gtest.h>

#include <string>

namespace books::testing {
namespace {

// One register text and what decoding it must give. The label becomes part of the test's name, so
// it has to be unique and hold only letters and digits.
struct RegisterText {
  const char* label;
  std::string text;
  std::string refusal;  // empty: reads, and writes back the same
};

// Run 1, dated 870301, holds posting records 2 to 7. A digest of 16 hex digits follows, then the
// records it reverses: 0 0 here, as it reverses none. The quoted narrative ends the line.
const std::string kRun = "1 870301 2 7 0123456789abcdef 0 0 pts/3 \"RENT\"\n";

class RunRegisterText : public ::testing::TestWithParam<RegisterText> {};

// A text that reads must be encoded back to exactly the same characters, so a change in spacing,
// quoting or order fails as surely as a lost field. A refused text has no value to encode, hence
// the early return.
TEST_P(RunRegisterText, ReadsBackOrSaysWhyNot) {
  const Outcome<RunRegister> read = DecodeRunRegister(GetParam().text);
  if (!GetParam().refusal.empty()) {
    EXPECT_EQ(read.reason(), GetParam().refusal);
    return;
  }
  ASSERT_TRUE(read.ok()) << read.reason();
  EXPECT_EQ(EncodeRunRegister(read.value()), GetParam().text);
}

// LAST may be higher than the runs listed: "LAST 9" with no run reads, and so does "LAST 3" over
// runs 1 and 3. A run above LAST, or a number used twice, is out of order. A quote inside the
// narrative is written doubled. Several cases miss a limit by one: a digest of 15 digits, a
// narrative of 71 characters, a first record of 1. A reversal pair such as 4 0 is refused because
// only one of its two numbers is set.
INSTANTIATE_TEST_SUITE_P(
    Texts, RunRegisterText,
    ::testing::Values(
        RegisterText{"Empty", "LAST 0\nEND\n", ""},
        RegisterText{"NumbersLeftBehindAMonthEnd", "LAST 9\nEND\n", ""},
        RegisterText{"ARunAndItsReversal",
                     "LAST 3\n" + kRun +
                         "3 870302 8 13 fedcba9876543210 2 7 - \"Reversal of "
                         "run 1\"\nEND\n",
                     ""},
        RegisterText{"QuotesInTheNarrative",
                     "LAST 1\n1 870301 2 7 0123456789abcdef 0 0 - \"say "
                     "\"\"so\"\", then go\"\nEND\n",
                     ""},
        RegisterText{"CutShort", "LAST 1\n" + kRun,
                     "it ends before its last line (cut short)"},
        RegisterText{"NoLastLine", kRun + "END\n",
                     "line 1 is not the number of the latest run"},
        RegisterText{"ALineAfterTheEnd", "LAST 1\nEND\n" + kRun,
                     "line 3 follows the end line"},
        RegisterText{"NumberedBeyondTheLast", "LAST 0\n" + kRun + "END\n",
                     "line 2 is numbered out of order"},
        RegisterText{"NumberedTwice", "LAST 1\n" + kRun + kRun + "END\n",
                     "line 3 is numbered out of order"},
        RegisterText{"LastBeforeFirst",
                     "LAST 1\n1 870301 7 2 0123456789abcdef 0 0 - \"\"\nEND\n",
                     "line 2 is not a run of the register"},
        RegisterText{"RecordOne",
                     "LAST 1\n1 870301 1 2 0123456789abcdef 0 0 - \"\"\nEND\n",
                     "line 2 is not a run of the register"},
        RegisterText{"ReversedHalfNamed",
                     "LAST 1\n1 870301 2 3 0123456789abcdef 4 0 - \"\"\nEND\n",
                     "line 2 is not a run of the register"},
        RegisterText{"ShortDigest",
                     "LAST 1\n1 870301 2 3 0123456789abcde 0 0 - \"\"\nEND\n",
                     "line 2 is not a run of the register"},
        RegisterText{"NoMonth",
                     "LAST 1\n1 870001 2 3 0123456789abcdef 0 0 - \"\"\nEND\n",
                     "line 2 is not a run of the register"},
        RegisterText{
            "UnclosedNarrative",
            "LAST 1\n1 870301 2 3 0123456789abcdef 0 0 - \"RENT\nEND\n",
            "line 2 is not a run of the register"},
        RegisterText{
            "TextAfterTheNarrative",
            "LAST 1\n1 870301 2 3 0123456789abcdef 0 0 - \"A\" B\nEND\n",
            "line 2 is not a run of the register"},
        RegisterText{"NarrativeTooLong",
                     "LAST 1\n1 870301 2 3 0123456789abcdef 0 0 - \"" +
                         std::string(71, 'N') + "\"\nEND\n",
                     "line 2 is not a run of the register"}),
    [](const auto& info) { return std::string(info.param.label); });

// The digest tells the postings apart by each of what it covers, and by
// their order.
TEST(RunFingerprint, ChangesWithAccountDateReferenceAmountAndOrder) {
  // A debit and a credit of 100, the references padded to six characters. Each variant below
  // changes a copy of this run.
  const std::vector<Posting> run = {{870301, "INV1  ", 100, 100, 0, 0},
                                    {870301, "CR1   ", -100, -100, 0, 0}};
  const std::vector<int> accounts = {3, 5};
  // The digest the variants are held against; accounts[i] is the account of run[i].
  const std::uint64_t digest = RunFingerprint(run, accounts);
  // The running balance and the links are not the postings' own.
  std::vector<Posting> linked = run;
  // Also drops the blanks that pad "CR1": the digest must not depend on trailing blanks either.
  linked[0].next_posting = 9;
  linked[1].running_balance = 7;
  linked[1].reference = "CR1";
  EXPECT_EQ(RunFingerprint(linked, accounts), digest);

  std::vector<Posting> dated = run;
  dated[1].date = 870302;
  std::vector<Posting> referenced = run;
  referenced[0].reference = "INV2  ";
  std::vector<Posting> priced = run;
  // A single penny has to be enough to change the digest.
  priced[0].amount = 100.01;
  // The accounts stay in place, so each posting also changes its account here.
  const std::vector<Posting> swapped = {run[1], run[0]};
  for (const std::vector<Posting>& other : {dated, referenced, priced, swapped})
    EXPECT_NE(RunFingerprint(other, accounts), digest);
  // The same postings in the same order, with the two accounts exchanged.
  EXPECT_NE(RunFingerprint(run, {5, 3}), digest);
}

}  // namespace
}  // namespace books::testing
