// The ledger soundness rules on records already read: a sound ledger has
// no finding, and each kind of damage is named with its file and account
// or record.
#include "nominal/soundness.h"

#include <gtest/gtest.h>

#include <functional>

#include "nominal/record_codec.h"

namespace books::testing {
namespace {

// Three accounts; account 1 has two postings (records 2 and 4), accounts 2
// and 3 one each (records 3 and 5), and the four postings balance.
LedgerImage SoundLedger() {
  LedgerImage image;
  image.account_path = "NOMACC";
  image.posting_path = "NOMPOST";
  image.account_count = 3;
  image.accounts.resize(3);
  // Each account's figures follow from its chain. Account 1 is brought forward at 10, and 100 and
  // 50 bring it to 110 and then 160. Account 2 goes from 0 to -100, and account 3 from -10 to -60.
  // A change to one of these figures needs the others changed to match, or the ledger is no longer
  // sound.
  image.accounts[0] = Account{"BANK", 10, 160, 2, 4, 0};
  image.accounts[1] = Account{"SALES", 0, -100, 3, 3, 0};
  image.accounts[2] = Account{"CAPITAL", -10, -60, 5, 5, 0};
  image.account_bytes = 3 * kAccountRecordLength;
  image.posting_file_exists = true;
  image.control.last_record = 5;
  // Record r sits at index r - 1, so index 0 stands for the control record and is left blank; its
  // contents are in image.control.
  image.postings.resize(5);
  image.postings[1] = Posting{870301, "A", 100, 110, 0, 4};
  image.postings[2] = Posting{870301, "A", -100, -100, 0, 0};
  image.postings[3] = Posting{870302, "B", 50, 160, 2, 0};
  image.postings[4] = Posting{870302, "B", -50, -60, 0, 0};
  // The byte count is kept apart from the vector, so a test that adds or removes postings must
  // change both.
  image.posting_bytes = 5 * kPostingRecordLength;
  return image;
}

std::vector<std::string> Lines(const std::vector<Finding>& findings) {
  std::vector<std::string> lines;
  for (const Finding& f : findings) lines.push_back(f.Line());
  return lines;
}

TEST(SoundnessTest, SoundLedgerHasNoFinding) {
  EXPECT_TRUE(CheckLedger(SoundLedger()).empty())
      << ::testing::PrintToString(Lines(CheckLedger(SoundLedger())));
}

// With both links at 0 and each balance equal to its brought-forward figure, nothing refers to the
// posting file and its absence is no fault. The control figures left in the image, with 5 as the
// last record, are not held against it either.
TEST(SoundnessTest, LedgerWithoutPostingsNeedsNoPostingFile) {
  LedgerImage image = SoundLedger();
  for (Account& a : image.accounts) {
    a.first_posting = a.last_posting = 0;
    a.balance = a.brought_forward;
  }
  image.posting_file_exists = false;
  image.posting_bytes = 0;
  image.postings.clear();
  EXPECT_TRUE(CheckLedger(image).empty());
}

// One way to spoil a sound ledger. The damage function changes a fresh image in place; further
// findings may follow the one given in line, and they are not spelled out here.
struct DamageCase {
  std::string name;
  std::function<void(LedgerImage&)> damage;
  Severity severity;
  std::string line;  // the first finding, whole
};

class SoundnessDamageTest : public ::testing::TestWithParam<DamageCase> {};

// The posting file's bytes for the image's postings, as stored.
std::string StoredRecords(const LedgerImage& image) {
  std::string bytes;
  RecordBytes record(kPostingRecordLength);
  for (std::size_t r = 0; r < image.postings.size(); ++r) {
    // The first slot is written from image.control, since postings[0] is a blank that stands in
    // for the control record.
    if (r == 0)
      EncodeControlRecord(image.control, record);
    else
      EncodePosting(image.postings[r], record);
    bytes.append(record.begin(), record.end());
  }
  return bytes;
}

// Judged on postings decoded first and on the stored bytes alike, as the
// export and a program's start judge them.
TEST_P(SoundnessDamageTest, NamesTheFirstProblem) {
  LedgerImage image = SoundLedger();
  GetParam().damage(image);
  const std::vector<Finding> findings = CheckLedger(image);
  // Stops the test here when nothing was found, as the next lines read findings[0].
  ASSERT_FALSE(findings.empty());
  EXPECT_EQ(findings[0].Line(), GetParam().line)
      << ::testing::PrintToString(Lines(findings));
  EXPECT_EQ(findings[0].severity, GetParam().severity);
  // The whole lists are compared, not just the first finding, so the two ways of judging must
  // agree on later findings and their order too.
  EXPECT_EQ(Lines(CheckLedger(image, StoredRecords(image))), Lines(findings));
}

// Accounts and records are numbered from 1, as in the messages, so A(image, 2) is accounts[1]. The
// number is not checked against the size, so a damage function must name an account that exists.
Account& A(LedgerImage& image, int n) {
  return image.accounts[static_cast<std::size_t>(n - 1)];
}
// P(image, 2) is the first posting. Number 1 would give the blank slot of the control record,
// which the checks read from image.control instead.
Posting& P(LedgerImage& image, int r) {
  return image.postings[static_cast<std::size_t>(r - 1)];
}

// Each row makes one change to the sound ledger and gives the first finding word for word. A
// change often upsets more than one figure, so a row either adjusts the others to keep them in
// step or relies on the order in which findings are reported. Rows with kDamage have files or
// chains that cannot be followed, or amounts beyond the limit; rows with kMismatch have figures,
// dates or leftovers that do not agree. A new row must keep the image's vectors, byte counts and
// control record in step unless their disagreement is the point.
const DamageCase kDamageCases[] = {
    {"PostingFileMissing",
     [](LedgerImage& i) {
       i.posting_file_exists = false;
       i.posting_bytes = 0;
       i.postings.clear();
     },
     Severity::kDamage,
     "NOMPOST: it is missing, but account 1 has postings in it"},
    {"PostingFileEmpty",
     [](LedgerImage& i) {
       // The file still exists here, which is why the message speaks of a missing control record
       // and not of a missing file.
       i.posting_bytes = 0;
       i.postings.clear();
     },
     Severity::kDamage,
     "NOMPOST: it holds no control record, but account 1 has postings in "
     "it"},
    {"LastRecordBeyondFile", [](LedgerImage& i) { i.control.last_record = 9; },
     Severity::kDamage,
     "NOMPOST: control record: the last record in use is given as 9, but "
     "the file holds 5 records"},
    {"LastRecordZero", [](LedgerImage& i) { i.control.last_record = 0; },
     Severity::kDamage,
     "NOMPOST: control record: the last record in use is given as 0, but "
     "the file holds 5 records"},
    {"LastRecordBelowChainEnds",
     [](LedgerImage& i) { i.control.last_record = 4; }, Severity::kDamage,
     "NOMACC: account 3: its first posting 5 lies outside the records in use "
     "(2 to 4)"},
    {"LastPostingMinusOne", [](LedgerImage& i) { A(i, 2).last_posting = -1; },
     Severity::kDamage,
     "NOMACC: account 2: its last posting -1 lies outside the records in use "
     "(2 to 5)"},
    {"OneChainEndZero", [](LedgerImage& i) { A(i, 2).first_posting = 0; },
     Severity::kDamage,
     "NOMACC: account 2: its first posting is 0 and its last posting 3; they "
     "must both be 0 or both be records"},
    {"ChainPastLastRecord",
     // A run stopped after linking the next posting but before writing it.
     [](LedgerImage& i) { P(i, 4).next_posting = 6; }, Severity::kDamage,
     "NOMACC: account 1: its chain goes on from record 4 to record 6, "
     "outside the records in use (2 to 5)"},
    {"Loop", [](LedgerImage& i) { P(i, 4).next_posting = 2; },
     Severity::kDamage,
     "NOMACC: account 1: its chain comes back to record 2 (a loop)"},
    {"CrossLinked",
     [](LedgerImage& i) {
       // Account 2's last posting is moved along with the link, so its chain would end where the
       // account says. What gives it away is that record 4 was already reached from account 1, and
       // the later account is the one named.
       P(i, 3).next_posting = 4;
       A(i, 2).last_posting = 4;
     },
     Severity::kDamage,
     "NOMACC: account 2: its chain runs into record 4 of account 1"},
    {"BackLink", [](LedgerImage& i) { P(i, 4).previous_posting = 3; },
     Severity::kDamage,
     "NOMACC: account 1: record 4 of its chain links back to record 3, not "
     "to record 2"},
    {"ChainEndsEarly",
     [](LedgerImage& i) {
       // Both links between records 2 and 4 are cut, so each looks like a complete chain of its
       // own. The break shows in account 1 still giving 4 as its last posting.
       P(i, 2).next_posting = 0;
       P(i, 4).previous_posting = 0;
     },
     Severity::kDamage,
     "NOMACC: account 1: its chain ends at record 2, not at its last posting "
     "4"},
    {"RunningBalance", [](LedgerImage& i) { P(i, 2).running_balance = 111; },
     Severity::kMismatch,
     "NOMPOST: record 2: the running balance 111.00 of account 1 is not "
     "110.00 (10.00 before it and 100.00 posted)"},
    {"BalanceAgainstLastPosting", [](LedgerImage& i) { A(i, 3).balance = -61; },
     Severity::kMismatch,
     "NOMACC: account 3: its balance -61.00 is not the running balance "
     "-60.00 of its last posting 5"},
    {"BalanceWithoutPostings",
     [](LedgerImage& i) {
       // Account 3's posting moved to account 1's side of the books.
       A(i, 3) = Account{"CAPITAL", -10, -12, 0, 0, 0};
     },
     Severity::kMismatch,
     "NOMACC: account 3: it has no postings, but its balance -12.00 differs "
     "from its brought-forward balance -10.00"},
    {"Orphan",
     // A run stopped after the posting and the control record were written
     // but before the account.
     [](LedgerImage& i) {
       i.postings.push_back(Posting{870303, "C", 5, 5, 0, 0});
       // The byte count and the last record in use grow with the new posting, so the file itself
       // is in order and the finding is about record 6 having no owner.
       i.posting_bytes += kPostingRecordLength;
       i.control.last_record = 6;
     },
     Severity::kMismatch, "NOMPOST: record 6: it belongs to no account"},
    {"HalfARun",
     [](LedgerImage& i) {
       // The debit of a third line posted without its credit.
       i.postings.push_back(Posting{870303, "C", 5, 165, 4, 0});
       i.posting_bytes += kPostingRecordLength;
       i.control.last_record = 6;
       // Record 6 is linked in fully and the balance raised from 160 to 165, so account 1 is sound
       // by itself. What remains wrong is the total of all postings, 5.00 instead of 0.
       P(i, 4).next_posting = 6;
       A(i, 1).last_posting = 6;
       A(i, 1).balance = 165;
     },
     Severity::kMismatch,
     "NOMPOST: the postings since the month end add up to 5.00, not to 0 "
     "(debits and credits differ)"},
    {"ShortAccountFile",
     [](LedgerImage& i) {
       // Account 3 goes, and its posting in record 5 with it, so that no ownerless record is left.
       // The account count stays at 3, which is what the short file is measured against.
       i.accounts.pop_back();
       i.account_bytes -= kAccountRecordLength;
       i.postings[4] = Posting{};
       i.control.last_record = 4;
       i.postings.pop_back();
       i.posting_bytes -= kPostingRecordLength;
     },
     Severity::kDamage, "NOMACC: it holds 2 accounts; 3 are expected"},
    {"PartRecord", [](LedgerImage& i) { i.posting_bytes += 7; },
     Severity::kMismatch, "NOMPOST: it ends in a part record of 7 bytes"},
    // The first and last records in use, from either end of a chain.
    {"FirstPostingIsTheControlRecord",
     [](LedgerImage& i) { A(i, 1).first_posting = 1; }, Severity::kDamage,
     "NOMACC: account 1: its first posting 1 lies outside the records in use "
     "(2 to 5)"},
    {"LastPostingOnePastTheEnd",
     [](LedgerImage& i) { A(i, 3).last_posting = 6; }, Severity::kDamage,
     "NOMACC: account 3: its last posting 6 lies outside the records in use "
     "(2 to 5)"},
    {"ChainStepsOntoTheControlRecord",
     [](LedgerImage& i) { P(i, 2).next_posting = 1; }, Severity::kDamage,
     "NOMACC: account 1: its chain goes on from record 2 to record 1, "
     "outside the records in use (2 to 5)"},
    {"OrphanAtTheFirstRecord",
     // Account 1's chain starts at its second posting; record 2 is no one's.
     [](LedgerImage& i) {
       // The chain now holds just record 4, so its running balance and the account's balance are
       // worked out again without the 100 of record 2: 10 + 50 = 60. Without this the row would
       // also break account 1's own figures.
       A(i, 1).first_posting = 4;
       A(i, 1).balance = 60;
       P(i, 4).previous_posting = 0;
       P(i, 4).running_balance = 60;
     },
     Severity::kMismatch, "NOMPOST: record 2: it belongs to no account"},
    {"OrphanAtTheLastRecord",
     [](LedgerImage& i) { A(i, 3) = Account{"CAPITAL", -10, -10, 0, 0, 0}; },
     Severity::kMismatch, "NOMPOST: record 5: it belongs to no account"},
    // Accounts the count leaves out of every program's sight.
    {"PostingsBeyondTheAccountCount",
     [](LedgerImage& i) { i.account_count = 1; }, Severity::kDamage,
     "NOMACC: account 2: it has postings but lies beyond the account count "
     "1, so no program reads it (and 1 account after it as well); give "
     "account_count in the session file as 3"},
    {"ABalanceBeyondTheAccountCount",
     [](LedgerImage& i) {
       // The smallest amount, 0.01, is enough to report an account beyond the count, even without
       // postings.
       i.accounts.push_back(Account{"SUSPENSE", 0, 0.01, 0, 0, 0});
       i.account_bytes += kAccountRecordLength;
     },
     Severity::kDamage,
     "NOMACC: account 4: it has a balance but lies beyond the account count "
     "3, so no program reads it; give account_count in the session file as "
     "4"},
    // Amounts beyond money, and dates that are none.
    {"AnAmountBeyondMoney",
     // About what an 8-byte MBF value can hold at most.
     [](LedgerImage& i) {
       // The running balance is raised too and still agrees with the sum, since adding 110 to 1e38
       // is lost in rounding. That leaves the size of the amount as the first thing to report.
       P(i, 4).amount = 1e38;
       P(i, 4).running_balance = 1e38;
     },
     Severity::kDamage,
     "NOMPOST: record 4: the amount of this posting of account 1 is 1e+38, "
     "more than money can hold (at most 90000000000000.00)"},
    {"ABalanceBeyondMoney", [](LedgerImage& i) { A(i, 2).balance = -1e14; },
     Severity::kDamage,
     "NOMACC: account 2: its balance is -1e+14, more than money can hold (at "
     "most 90000000000000.00)"},
    {"ARunningBalanceBeyondMoney",
     [](LedgerImage& i) { P(i, 3).running_balance = 9.1e13; },
     Severity::kDamage,
     "NOMPOST: record 3: the running balance of this posting of account 2 is "
     "9.1e+13, more than money can hold (at most 90000000000000.00)"},
    {"ADayThatDoesNotExist", [](LedgerImage& i) { P(i, 3).date = 870229; },
     Severity::kMismatch,
     "NOMPOST: record 3: the date of this posting of account 2 is 29.02.87, "
     "a day that does not exist"},
    {"ADateNumberThatIsNone", [](LedgerImage& i) { P(i, 5).date = 871301; },
     Severity::kMismatch,
     "NOMPOST: record 5: the date of this posting of account 3 is 01.13.87, "
     "a day that does not exist"},
    // A date found sound is not judged again for the postings after it:
    // neither the very first date nor one after a sound one may slip by.
    {"TheFirstDateOfAllIsNone", [](LedgerImage& i) { P(i, 2).date = 0; },
     Severity::kMismatch,
     "NOMPOST: record 2: the date of this posting of account 1 is 00.00.00, "
     "a day that does not exist"},
    {"ADayThatDoesNotExistAfterASoundOne",
     [](LedgerImage& i) { P(i, 4).date = 870230; }, Severity::kMismatch,
     "NOMPOST: record 4: the date of this posting of account 1 is 30.02.87, "
     "a day that does not exist"},
};

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, SoundnessDamageTest,
                         ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return info.param.name; });

// Neighbouring records without an owner are joined into one line. The three blank postings take
// records 6 to 8 and do not disturb the total, so this line is the whole list.
TEST(SoundnessTest, OrphansAreReportedAsRanges) {
  LedgerImage image = SoundLedger();
  for (int k = 0; k < 3; ++k) image.postings.push_back(Posting{});
  image.posting_bytes += 3 * kPostingRecordLength;
  image.control.last_record = 8;
  EXPECT_EQ(Lines(CheckLedger(image)),
            (std::vector<std::string>{
                "NOMPOST: records 6 to 8: they belong to no account"}));
}

TEST(SoundnessTest, EveryDamagedAccountIsNamed) {
  LedgerImage image = SoundLedger();
  A(image, 2).last_posting = 40;
  A(image, 3).first_posting = -3;
  const std::vector<Finding> findings = CheckLedger(image);
  // Exactly two findings: once a chain end is damaged, the records of that account are not
  // reported as ownerless as well, although records 3 and 5 cannot be reached soundly.
  ASSERT_EQ(findings.size(), 2u) << ::testing::PrintToString(Lines(findings));
  EXPECT_EQ(findings[0].where, "account 2");
  EXPECT_EQ(findings[1].where, "account 3");
  // FirstDamage gives a pointer, so it is tested for null before the next line reads through it.
  ASSERT_NE(FirstDamage(findings), nullptr);
  EXPECT_EQ(FirstDamage(findings)->where, "account 2");
}

// A range must start at 1 or later, end no later than the account count and not run backwards.
// With three accounts, 1 to 3 passes; 2 to 4 ends too late, 3 to 2 is reversed and 0 to 0 starts
// too early. BA and ZA also share accounts 2 and 3, which this check does not report.
TEST(SoundnessTest, ChartRangesOutsideTheAccounts) {
  const std::vector<Category> categories = {{"BA", "BANK", 1, 3},
                                            {"ZA", "WIP", 2, 4},
                                            {"ZD", "TRADING", 3, 2},
                                            {"ZE", "NONE", 0, 0}};
  std::vector<std::string> lines;
  for (const Finding& f : CheckChartRanges("NOMCAT", categories, 3))
    lines.push_back(f.Line());
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                "NOMCAT: category ZA: its accounts 2 to 4 are not within 1 to "
                "3 (the account count)",
                "NOMCAT: category ZD: its accounts 3 to 2 are not within 1 to "
                "3 (the account count)",
                "NOMCAT: category ZE: its accounts 0 to 0 are not within 1 to "
                "3 (the account count)"}));
}

}  // namespace
}  // namespace books::testing
