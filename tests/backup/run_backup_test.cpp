// The backups the month end and a final accounts run make first when the
// session names a backup folder: made before anything changes and named on
// the help line, only the newest kept, and a run whose backup cannot be
// made refused in words with the books untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "backup/company_backup.h"
#include "startup/session_file.h"
#include "tests/backup/backup_fixture.h"
#include "tests/kit/file_bytes.h"
#include "tests/kit/ledger_records.h"

namespace books::testing {
namespace {

// Turns on the backup lines of a session file, runs a ledger program with prepared keys, and then
// looks in three places: the program's log for what the user was told, the backup folder for the
// archives, and the company folder for changes. Two tests skip the programs and call the naming
// and backup functions directly, where the time can be chosen. The session must be edited before
// the company's content is captured, because the session file is part of that content.
bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The session's commented backup lines, as `acct new` writes them, turned on.
void NameBackupFolder(const BackupBooks& books, const std::string& folder,
                      int keep = 10) {
  std::string session = ReadBytes(books.SessionFile());
  for (const auto& [line, value] :
       {std::pair<std::string, std::string>{"# backup = ../backups",
                                            "backup = " + folder},
        {"# backup_keep = 10", "backup_keep = " + std::to_string(keep)}}) {
    // The text must match exactly, comment sign included; "# backup_keep = 10" becomes
    // "backup_keep = 2" when two are to be kept. A session template worded differently fails here
    // and not later as a missing backup.
    const std::size_t at = session.find(line);
    ASSERT_NE(at, std::string::npos) << "acct new wrote no line " << line;
    session.replace(at, line.size(), value);
  }
  WriteBytes(books.SessionFile(), session);
}

// The keys are taken in order, so a question added to or dropped from the program shifts the ones
// after it.
constexpr char kMonthEndKeys[] = "Y\rN\rE\rE\r";
constexpr char kFinalRunKeys[] = "YF\r010125\r E\rE\r";

// The keys and the log have fixed names in the scratch folder, outside the company, so they do not
// disturb comparisons of its content. Callers read the log by that name.
ShellOutcome RunProgram(const BackupBooks& books, const std::string& program,
                        const std::string& keys) {
  WriteBytes(books.Place("keys"), keys);
  return books.Acct("start " + ShellQuoted(books.SessionFile()) + " " +
                    program + " --keys " + ShellQuoted(books.Place("keys")) +
                    " --log " + ShellQuoted(books.Place("log")));
}

// Goes by the prefix alone, so it also returns a name such as company-elsewhere.tar.gz that is no
// backup; a test that plants one has to leave it out itself.
std::vector<std::string> Archives(const std::string& folder) {
  std::vector<std::string> names;
  for (const std::string& name : NamesIn(folder))
    if (name.rfind("company-", 0) == 0) names.push_back(name);
  return names;
}

TEST(RunBackup, TheMonthEndBacksUpFirstAndSaysWhere) {
  BackupBooks books;
  const std::string folder = books.Place("backups");
  NameBackupFolder(books, folder);
  const FolderContent before = ContentOf(books.Folder());
  // The month end leaves one record, so there must be more than one beforehand for the check after
  // the run to mean anything.
  ASSERT_GT(ReadLedger(books.Folder()).last_record, 1);

  const ShellOutcome run = RunProgram(books, "LGMONTH", kMonthEndKeys);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadLedger(books.Folder()).last_record, 1) << "no month end";
  const std::vector<std::string> archives = Archives(folder);
  ASSERT_EQ(archives.size(), 1u);
  EXPECT_TRUE(Holds(ReadBytes(books.Place("log")),
                    "hint Backed up to " + folder + "/" + archives[0]))
      << ReadBytes(books.Place("log"));
  // The backup holds the books as they were before the month end.
  ASSERT_EQ(books
                .Acct("restore " + ShellQuoted(folder + "/" + archives[0]) +
                      " " + ShellQuoted(books.Place("before")))
                .status,
            0);
  EXPECT_EQ(ContentOf(books.Place("before")), before);
}

TEST(RunBackup, KeepsTheNewestAndNothingElseIsTouched) {
  BackupBooks books;
  const std::string folder = books.Place("backups");
  NameBackupFolder(books, folder, 2);
  // Made beforehand to hold three files the clearing out must pass over: one unrelated, one with
  // the company's prefix but no time, and one with a proper time but another company's name. The
  // last is dated long ago, so going by age alone would remove it first.
  std::filesystem::create_directory(folder);
  WriteBytes(folder + "/notes.txt", "mine");
  WriteBytes(folder + "/company-elsewhere.tar.gz", "not a backup name");
  WriteBytes(folder + "/other-20200101-000000.tar.gz", "another company's");
  // Gathered after each run, because the first archive is gone by the end: with two kept, the
  // folder holds the first, then the first and second, then the second and third.
  std::vector<std::string> made;
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(RunProgram(books, "LGMONTH", kMonthEndKeys).status, 0);
    for (const std::string& name : Archives(folder))
      if (std::find(made.begin(), made.end(), name) == made.end() &&
          name != "company-elsewhere.tar.gz")
        made.push_back(name);
    // The names tell the second apart.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  }
  ASSERT_EQ(made.size(), 3u);
  // The listing is compared in name order, where the digits of a time come before the e of
  // elsewhere.
  EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{
                                 made[1], made[2], "company-elsewhere.tar.gz",
                                 "notes.txt", "other-20200101-000000.tar.gz"}));
}

// Runs in a script come within one second: each backup is numbered after
// the one before it, never written over it, and the newest are kept by
// that order.
TEST(RunBackup, BackupsOfOneSecondAreNumberedAndNoneIsWrittenOver) {
  BackupBooks books;
  const std::string folder = books.Place("backups");
  // The backup function is called directly here, since a program run would take its time from the
  // clock and could not be held to one second.
  const Outcome<SessionFile> file = ReadSessionFile(books.SessionFile());
  ASSERT_TRUE(file.ok()) << file.reason();
  FileSystem disk;
  const std::time_t when = 1767225600;  // one second for every backup
  // Skips the 8 characters of "company-" and takes the 15 of the time, as in 20270103-131804.
  // Taking it from the function keeps the test free of how the time is turned into text.
  const std::string stamp = BackupFileName("company", when).substr(8, 15);
  std::vector<std::string> made;
  for (int i = 0; i < 3; ++i) {
    const BackupOutcome backup = BackupIntoFolder(
        disk, books.SessionFile(), file.value().session, folder, 2, when);
    ASSERT_EQ(backup.status, 0) << backup.message;
    made.push_back(std::filesystem::path(backup.archive).filename());
  }
  EXPECT_EQ(made, (std::vector<std::string>{"company-" + stamp + ".tar.gz",
                                            "company-" + stamp + "-2.tar.gz",
                                            "company-" + stamp + "-3.tar.gz"}));
  // The unnumbered archive counts as the oldest of the three and is the one removed when the third
  // is made.
  EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{made[1], made[2]}));
}

// The count is compared just for names that are backups; the others carry 0 as filler.
struct Named {
  const char* name;
  bool backup;
  long count;
};

TEST(RunBackup, TellsItsOwnNamesAndTheirOrder) {
  // A name without a number counts as 1. Numbers of 0 or with a leading zero are refused, as are
  // an empty number, letters, another ending, a date one digit short and another company's name.
  const Named names[] = {
      {"company-20270103-131804.tar.gz", true, 1},
      {"company-20270103-131804-2.tar.gz", true, 2},
      {"company-20270103-131804-12.tar.gz", true, 12},
      {"company-20270103-131804-0.tar.gz", false, 0},
      {"company-20270103-131804-02.tar.gz", false, 0},
      {"company-20270103-131804-.tar.gz", false, 0},
      {"company-20270103-131804-x.tar.gz", false, 0},
      {"company-20270103-131804.tar", false, 0},
      {"company-2027010-131804.tar.gz", false, 0},
      {"company-elsewhere.tar.gz", false, 0},
      {"other-20270103-131804.tar.gz", false, 0},
  };
  for (const Named& named : names) {
    SCOPED_TRACE(named.name);
    const std::optional<BackupNameOrder> order =
        BackupNameOrderOf(named.name, "company");
    ASSERT_EQ(order.has_value(), named.backup);
    if (order) {
      EXPECT_EQ(order->stamp, "20270103-131804");
      EXPECT_EQ(order->count, named.count);
    }
  }
  // Counts compare as numbers: as text, 10 would come before 9.
  EXPECT_LT(*BackupNameOrderOf("company-20270103-131804-9.tar.gz", "company"),
            *BackupNameOrderOf("company-20270103-131804-10.tar.gz", "company"));
  // The time decides before the count, so number 9 of one second is still older than the first
  // backup of the next.
  EXPECT_LT(*BackupNameOrderOf("company-20270103-131804-9.tar.gz", "company"),
            *BackupNameOrderOf("company-20270103-131805.tar.gz", "company"));
}

// The last field is the wording for the run inside the refusal, not the program's name.
struct RefusedRun {
  const char* name;
  const char* program;
  const char* keys;
  const char* run;
};

void PrintTo(const RefusedRun& r, std::ostream* out) { *out << r.name; }

class BackupThatFails : public ::testing::TestWithParam<RefusedRun> {};

TEST_P(BackupThatFails, RefusesTheRunAndChangesNothing) {
  BackupBooks books;
  // A plain file stands where the backup folder's parent should be, so the folder cannot be made
  // whatever rights the user has.
  WriteBytes(books.Place("a-file"), "");
  NameBackupFolder(books, books.Place("a-file/backups"));
  const FolderContent before = ContentOf(books.Folder());
  const ShellOutcome run =
      RunProgram(books, GetParam().program, GetParam().keys);
  // The refusal is given inside the program, which then ends normally, so it has to be looked for
  // in the log and not in the status.
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(
      Holds(ReadBytes(books.Place("log")),
            std::string("refused: No backup could be made before the ") +
                GetParam().run + ", so nothing has been changed: "))
      << ReadBytes(books.Place("log"));
  EXPECT_EQ(ContentOf(books.Folder()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, BackupThatFails,
    ::testing::Values(RefusedRun{"MonthEnd", "LGMONTH", kMonthEndKeys,
                                 "month end"},
                      RefusedRun{"FinalAccounts", "LGACCPRD", kFinalRunKeys,
                                 "final accounts"}),
    [](const auto& info) { return info.param.name; });

TEST(RunBackup, ADraftRunMakesNone) {
  BackupBooks books;
  const std::string folder = books.Place("backups");
  NameBackupFolder(books, folder);
  RunProgram(books, "LGACCPRD", "YD\r010125\rE\rE\rE\rE\r");
  // Shows that the run got as far as handing over to the next program. A run that stopped at once
  // would make no backup either, and the checks below would prove nothing.
  ASSERT_TRUE(Holds(ReadBytes(books.Place("log")), "transfer LGASSETS"))
      << "the draft run did not go through the chain";
  // Not even an empty folder may appear, since a draft has no need of one.
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_FALSE(Holds(ReadBytes(books.Place("log")), "Backed up"));
}

}  // namespace
}  // namespace books::testing
