// The account enquiry (LGENQ): an account's first and last page, finding
// postings by reference and amount, its ledger sheet printed with nothing
// rolled over, and a ledger read whole while another terminal posts.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "nominal/ledger_snapshot.h"
#include "screen/key_source.h"
#include "storage/file_lock.h"
#include "storage/file_table.h"
#include "tests/enquiry/enquiry_books.h"
#include "tests/kit/file_bytes.h"

namespace books::testing {
namespace {

const std::string kPageDown(1, static_cast<char>(kKeyPageDown));

std::string Padded(std::string text) {
  text.resize(80, ' ');
  return text;
}

// A posting line as the enquiry and the ledger sheet show it.
std::string PostingLine(const std::string& date, const std::string& reference,
                        const std::string& amount, bool credit,
                        const std::string& balance) {
  return Padded(Columns(
      {{1, date}, {12, reference}, {credit ? 40 : 26, amount}, {60, balance}}));
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

// Account 3 brought forward at 50.00 Dr, then 30 postings: INV1 to INV15
// debits of 10.00 on the 1st, each followed by a credit PAY of 4.00.
// Account 9 has a balance brought forward and no postings.
void WriteBooks(EnquiryBooks& books) {
  books.BringForward({0, 0, 50, 0, 0, 0, 0, 0, -50});
  std::vector<PostingLeg> legs;
  for (int i = 1; i <= 15; ++i) {
    legs.push_back({3, 870301, "INV" + std::to_string(i), 10});
    legs.push_back({5, 870301, "INV" + std::to_string(i), -10});
    legs.push_back({3, 870302, "PAY", -4});
    legs.push_back({5, 870302, "PAY", 4});
  }
  books.Post(legs);
}

class AccountEnquiryTest : public ::testing::Test {
 protected:
  AccountEnquiryTest() : books(h, 12) { WriteBooks(books); }
  Harness h;
  EnquiryBooks books;
};

TEST_F(AccountEnquiryTest, FirstPageBeginsWithTheBalanceBroughtForward) {
  EXPECT_EQ(h.Run("LGENQ", "3\r").status, 3);
  EXPECT_EQ(h.Row(5).find("NOMINAL ACCOUNT ENQUIRY"), 27u);
  EXPECT_EQ(h.Row(6).substr(0, 19), "Account 3  ACCOUNT ");
  EXPECT_EQ(h.Row(6).substr(49, 21), "Balance     140.00 Dr");
  EXPECT_EQ(h.Row(7).substr(0, 30), "  DATE    REFERENCE           ");
  EXPECT_EQ(h.Row(8), Padded(Columns({{1, "          BROUGHT FORWARD"},
                                      {60, "     50.00 Dr"}})));
  EXPECT_EQ(h.Row(9), PostingLine("01.03.87", "INV1  ", "     10.00", false,
                                  "     60.00 Dr"));
  EXPECT_EQ(h.Row(10), PostingLine("02.03.87", "PAY   ", "      4.00", true,
                                   "     56.00 Dr"));
  EXPECT_NE(h.Row(22).find("- Lines 1 to 14 of 31"), std::string::npos);
  EXPECT_EQ(h.Row(23), Padded("30 postings since the month end"));
}

TEST_F(AccountEnquiryTest, LastPageEndsWithTheNewestPosting) {
  // Paged down, or sent to the last line at once: the same last page.
  for (const std::string& keys :
       {"3\r" + kPageDown + kPageDown, std::string("3\rL")}) {
    Harness run;
    EnquiryBooks same(run, 12);
    WriteBooks(same);
    EXPECT_EQ(run.Run("LGENQ", keys).status, 3);
    EXPECT_EQ(run.Row(8), PostingLine("01.03.87", "INV9  ", "     10.00", false,
                                      "    108.00 Dr"));
    EXPECT_EQ(run.Row(21), PostingLine("02.03.87", "PAY   ", "      4.00", true,
                                       "    140.00 Dr"));
    EXPECT_NE(run.Row(22).find("Lines 18 to 31 of 31"), std::string::npos);
  }
}

TEST_F(AccountEnquiryTest, FindsByReferenceOrAmountAndSaysWhenNothingIs) {
  struct Case {
    std::string keys;
    int row;  // where the line found stands, marked
    std::string line;
    std::string status;  // row 23
  };
  const Case cases[] = {
      {"3\rFinv2\r", 8,
       PostingLine("01.03.87", "INV2  ", "     10.00", false, "     66.00 Dr"),
       "Found posting 3 of 30: 01.03.87 INV2 10.00 Dr"},
      // The next whose reference holds INV1: INV10 after INV1, on the last
      // screen, which cannot put it at the top.
      {"3\rFINV1\rN", 10,
       PostingLine("01.03.87", "INV10 ", "     10.00", false, "    114.00 Dr"),
       "Found posting 19 of 30: 01.03.87 INV10 10.00 Dr"},
      // 4 finds the credit of 4.00; -10 finds no debit of 10.00.
      {"3\rF4\r", 8,
       PostingLine("02.03.87", "PAY   ", "      4.00", true, "     56.00 Dr"),
       "Found posting 2 of 30: 02.03.87 PAY 4.00 Cr"},
  };
  for (const Case& c : cases) {
    Harness run;
    EnquiryBooks same(run, 12);
    WriteBooks(same);
    EXPECT_EQ(run.Run("LGENQ", c.keys).status, 3) << c.keys;
    EXPECT_EQ(run.Row(c.row), c.line) << c.keys;
    EXPECT_NE(run.Schemes(c.row)[0], run.Schemes(c.row + 1)[0]) << c.keys;
    EXPECT_EQ(run.Row(23), Padded(c.status)) << c.keys;
    EXPECT_EQ(run.Bells(), 0) << c.keys;
  }
  EXPECT_EQ(h.Run("LGENQ", "3\rF-10\r").status, 3);
  EXPECT_EQ(h.Bells(), 1);
  EXPECT_NE(Joined(h.LogEvents("hint"))
                .find("No posting has \"-10\" in its "
                      "reference or as its amount"),
            std::string::npos);
  EXPECT_EQ(h.Row(9), PostingLine("01.03.87", "INV1  ", "     10.00", false,
                                  "     60.00 Dr"));
}

TEST_F(AccountEnquiryTest, PrintsTheLedgerSheetAndRollsNothingOver) {
  const std::string accounts = ReadBytes(books.files.AccountPath());
  const std::string postings = ReadBytes(books.files.PostingPath());
  EXPECT_EQ(h.Run("LGENQ", "3\rPE" + kLeaveSession).status, 0);
  const std::vector<std::string> lines = h.PrintedLines();
  ASSERT_EQ(lines.size(), 8u + 30u + 3u);
  EXPECT_EQ(
      lines[2].find("ACCOUNT 3" + std::string(21, ' ') + "[ACCOUNT NUMBER 3]"),
      15u);
  EXPECT_EQ(lines[7], Columns({{1, "          PREVIOUS BALANCE"},
                               {60, "     50.00 Dr"}}));
  EXPECT_EQ(Padded(lines[8]), PostingLine("01.03.87", "INV1  ", "     10.00",
                                          false, "     60.00 Dr"));
  EXPECT_EQ(lines[39],
            Columns({{1, "          BALANCE FORWARD"}, {60, "    140.00 Dr"}}));
  EXPECT_EQ(ReadBytes(books.files.AccountPath()), accounts);
  EXPECT_EQ(ReadBytes(books.files.PostingPath()), postings);
}

TEST_F(AccountEnquiryTest,
       AnAccountWithoutPostingsShowsItsBalanceBroughtForward) {
  EXPECT_EQ(h.Run("LGENQ", "9\r").status, 3);
  EXPECT_EQ(h.Row(8), Padded(Columns({{1, "          BROUGHT FORWARD"},
                                      {60, "     50.00 Cr"}})));
  EXPECT_EQ(h.Row(9), Padded(""));
  EXPECT_EQ(h.Row(23), Padded("No postings since the month end"));
  // A, then another account: the ledger read again.
  Harness other;
  EnquiryBooks same(other, 12);
  WriteBooks(same);
  EXPECT_EQ(other.Run("LGENQ", "9\rA13\r3\r").status, 3);
  EXPECT_EQ(other.Bells(), 1);  // 13 is beyond the ledger
  EXPECT_EQ(other.Row(6).substr(0, 9), "Account 3");
}

// Another terminal posts a run while the enquiry opens: the enquiry waits
// for the run's writes to end and shows it whole, and holds nothing once it
// has read.
TEST_F(AccountEnquiryTest, ShowsARunPostedMeanwhileWholeAndHoldsNothingAfter) {
  FileTable writer;
  writer.Open(7, books.files.AccountPath(), 64);
  ASSERT_TRUE(writer.Lock(7, kWriteRange, LockKind::kAlone,
                          std::chrono::milliseconds(0)));
  std::thread poster([&] {
    Harness side;
    side.session = h.session;
    Context context(side.session, side.platform(), "LGPOST");
    NominalLedger ledger(context, kPostingProgramFiles);
    ledger.OpenAccountFile();
    ledger.OpenPostingFile();
    ledger.PostToAccount(3, 870303, "RUN", 7);
    // Half the run is in the files now; the enquiry must not show it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ledger.PostToAccount(5, 870303, "RUN", -7);
    side.platform().files.CloseAll();
    writer.Unlock(7, kWriteRange);
  });
  // Account 5 takes the run's second leg, written only after the pause.
  EXPECT_EQ(h.Run("LGENQ", "5\rL").status, 3);
  poster.join();
  EXPECT_EQ(h.Row(21), PostingLine("03.03.87", "RUN   ", "      7.00", true,
                                   "     97.00 Cr"));
  EXPECT_EQ(h.Row(23), Padded("31 postings since the month end"));

  FileTable reader;
  const LedgerSnapshotRead read =
      ReadLedgerSnapshot(reader, 1, h.session, std::chrono::milliseconds(0));
  ASSERT_TRUE(read.ok) << read.reason;
  EXPECT_FALSE(reader.IsOpen(1));
  EXPECT_TRUE(writer.Lock(7, kWriteRange, LockKind::kAlone,
                          std::chrono::milliseconds(0)));
}

}  // namespace
}  // namespace books::testing
