// acct export --csv and the export's refusals: rows that add up to the
// account file, quoting that survives any reference, atomic output, and
// books that are missing or damaged left exactly as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "setup/company_layout.h"
#include "tests/export/export_fixture.h"
#include "tests/kit/ledger_records.h"
#include "tests/posting/posting_keys.h"

namespace books::testing {
namespace {

// gtest builds a new fixture for each test, so every test has its own company and may damage it
// without touching another's.
class ExportCsvTest : public ::testing::Test {
 protected:
  DemoBooks books;
};

// Checks the export against the stored files in two ways: brought forward plus the exported
// amounts must give the balance, and so must the account's last running balance.
TEST_F(ExportCsvTest, RowsAddUpToEveryAccountsBalance) {
  const Outcome outcome = books.Export("--csv");
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const auto rows = CsvRows(outcome.out);
  ASSERT_GT(rows.size(), 1u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{
                         "record", "account", "account name", "date",
                         "reference", "amount", "running balance"}));
  const StoredLedger ledger = ReadLedger(books.Folder());
  // Postings start at record 2, so a last_record of 40 means 39 rows. Together with the strictly
  // rising record numbers below, the count shows up a posting left out or exported twice.
  EXPECT_EQ(rows.size() - 1, static_cast<std::size_t>(ledger.last_record - 1));
  std::map<int, std::int64_t> sums;
  std::map<int, std::int64_t> last_running;
  int previous_record = 1;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const auto& row = rows[i];
    ASSERT_EQ(row.size(), 7u) << i;
    const int record = std::stoi(row[0]);
    EXPECT_GT(record, previous_record) << "not in record order";
    previous_record = record;
    const int account = std::stoi(row[1]);
    EXPECT_EQ(row[3].size(), 10u);
    // Amounts carry no thousands separator and exactly two decimals: in "-1.00" the point is at
    // index 2 of 5 characters, which leaves 3.
    EXPECT_EQ(row[5].find(','), std::string::npos);
    EXPECT_EQ(row[5].size() - row[5].find('.'), 3u) << row[5];
    sums[account] += PenceOf(row[5]);
    // Overwritten by each later row of the account, so what remains is the figure after its last
    // posting in record order.
    last_running[account] = PenceOf(row[6]);
    EXPECT_EQ(row[2], StoredName(ledger.accounts[account - 1].name));
  }
  // Accounts without postings have no rows and so are not in this map. Both sides are rounded to
  // whole pence, because sums of binary fractions need not compare equal.
  for (const auto& [account, sum] : sums) {
    const StoredAccount& stored = ledger.accounts[account - 1];
    EXPECT_EQ(std::llround(stored.brought_forward * 100) + sum,
              std::llround(stored.balance * 100))
        << "account " << account;
    EXPECT_EQ(last_running[account], std::llround(stored.balance * 100));
  }
}

// Posts 1.00 to account 62 under a reference with a comma and a quote, and the other side to
// account 1 under one that starts with a blank. They are the newest postings, so they fill the
// last two rows, the debit first.
TEST_F(ExportCsvTest, QuotedReferencesComeBackAsTyped) {
  auto h = books.MakeHarness();
  const std::string keys =
      "\r" + LineKeys("150625", "62", "A,\"B", "1", "1", " C D", "1") + "E\r" +
      "E\r" + "N" + kLeaveSession;
  ASSERT_EQ(h->Run("LGPOST", keys).status, 0);
  const Outcome outcome = books.Export("--csv");
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // Looks at the raw text as well as the parsed rows, so that the quoting itself is pinned down
  // and not just what CsvRows makes of it.
  EXPECT_NE(outcome.out.find(",62,BANK CURRENT ACCOUNT,2025-06-15,\"A,\"\"B\","
                             "1.00,"),
            std::string::npos);
  const auto rows = CsvRows(outcome.out);
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[rows.size() - 2][4], "A,\"B");
  EXPECT_EQ(rows.back()[4], " C D");
  EXPECT_EQ(rows.back()[5], "-1.00");
}

TEST_F(ExportCsvTest, OutputFileIsReplacedWholeOrLeftAlone) {
  const std::string target = books.Scratch().File("books.csv");
  WriteBytes(target, "old export\n");
  ASSERT_EQ(books.Export("--csv --output " + ShellQuoted(target)).status, 0);
  // rfind with position 0 can match only at the start, so this tests for a prefix: the old line
  // must be gone, not merely followed by the new rows.
  EXPECT_EQ(Slurp(target).rfind("record,account,", 0), 0u);
  EXPECT_EQ(Slurp(target), books.Export("--csv").out);

  // The folder "missing" does not exist, so the write itself fails with status 5; a target refused
  // beforehand gives 2, as the next test shows.
  const std::string nowhere = books.Scratch().File("missing/books.csv");
  const Outcome refused =
      books.Export("--csv --output " + ShellQuoted(nowhere));
  EXPECT_EQ(refused.status, 5);
  EXPECT_NE(refused.err.find("cannot write"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(nowhere));
}

TEST_F(ExportCsvTest, NeverWritesOverTheCompanysFilesOrADevice) {
  const auto before = books.Content();
  // The link lies outside the company folder and has another name, so comparing path texts would
  // not catch it; the export has to see which file it leads to.
  const std::string link = books.Scratch().File("link");
  std::filesystem::create_symlink(books.File(kAccountFileName), link);
  for (const std::string& target :
       {books.File(kAccountFileName), books.File(kPostingFileName),
        books.File(kChartFileName), books.File("STOCK"), books.File("UNITS"),
        books.SessionFile(), link}) {
    const Outcome outcome =
        books.Export("--journal --output " + ShellQuoted(target));
    EXPECT_EQ(outcome.status, 2) << target;
    EXPECT_NE(outcome.err.find("will not write the export over the "
                               "company's file"),
              std::string::npos)
        << outcome.err;
  }
  EXPECT_EQ(books.Content(), before);

  const Outcome device = books.Export("--csv --output /dev/null");
  EXPECT_EQ(device.status, 2);
  EXPECT_NE(device.err.find("/dev/null, a device"), std::string::npos)
      << device.err;
  // The export puts its output in place by a rename, which on a device path could leave an
  // ordinary file where the device was.
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

  // A dash stands for standard output, so this succeeds and the rows arrive in the captured
  // output.
  const Outcome dash = books.Export("--csv --output -");
  EXPECT_EQ(dash.status, 0) << dash.err;
  EXPECT_EQ(dash.out.rfind("record,account,", 0), 0u);
}

TEST_F(ExportCsvTest, MissingOrDamagedBooksAreRefusedAndLeftAsTheyWere) {
  // A chain that runs back into itself.
  const StoredLedger ledger = ReadLedger(books.Folder());
  const int account = 62;
  const int record = ledger.accounts[account - 1].first_posting;
  StoredPosting looped = ledger.postings[record - 2];
  // The posting now names itself as the next one, the shortest possible loop. A reader that only
  // followed the links would never reach the end of the chain.
  looped.next_posting = static_cast<std::int16_t>(record);
  auto records = Records(books.File(kPostingFileName), kStoredPostingLength);
  // Two offsets are in play: the file's records count from 1, while ledger.postings begins with
  // record 2. Record 5 is therefore records[4] here but ledger.postings[3] above.
  records[record - 1] = EncodePosting(looped);
  WriteRecords(books.File(kPostingFileName), records);
  const auto damaged = books.Content();
  for (const char* format : {"--journal", "--csv"}) {
    const Outcome outcome = books.Export(format);
    EXPECT_EQ(outcome.status, 5);
    // Nothing may be printed before the damage is found, or a caller could take half an export for
    // a whole one.
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find("is damaged: " + books.File(kAccountFileName) +
                               ": account 62: its chain comes back to record " +
                               std::to_string(record)),
              std::string::npos)
        << outcome.err;
  }
  EXPECT_EQ(books.Content(), damaged);

  // With the posting file gone, the export must report damage and must not create an empty file by
  // opening it.
  std::filesystem::remove(books.File(kPostingFileName));
  const Outcome missing = books.Export("--journal");
  EXPECT_EQ(missing.status, 5);
  EXPECT_NE(missing.err.find("is damaged: "), std::string::npos) << missing.err;
  EXPECT_FALSE(std::filesystem::exists(books.File(kPostingFileName)));
}

// In turn: two formats at once, an option without its value, an unknown option and a stray word.
TEST_F(ExportCsvTest, CommandLineMistakesAreUsageErrors) {
  for (const char* arguments :
       {"--journal --csv", "--output", "--xml", "extra"}) {
    const Outcome outcome = books.Export(arguments);
    EXPECT_EQ(outcome.status, 2) << arguments;
    EXPECT_NE(outcome.err.find("usage: acct export"), std::string::npos);
  }
}

}  // namespace
}  // namespace books::testing
