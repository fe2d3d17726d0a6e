// A backup taken again and again while another terminal posts one run after
// another holds the books between two whole runs every time: restored, the
// check finds them sound and the balances are those of a whole number of
// runs.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "tests/backup/backup_fixture.h"
#include "tests/kit/file_bytes.h"
#include "tests/kit/ledger_records.h"

// Starts a separate posting process and, until it ends, loops through backup, restore, check and
// comparison against a ledger read before the posting began. The keys fed to the poster and the
// figures expected from it must agree: each run moves 1.00 between the same two accounts and adds
// two records. The number of added records therefore tells how many runs a backup holds, and the
// balances must match that number. The poster inherits this process's environment.
extern char** environ;

namespace books::testing {
namespace {

// Account numbers count from 1, so the balances are read at the number less one. PostingRunsKeys
// has the same two numbers written into its keys, so change them together.
constexpr int kDebited = 62;
constexpr int kCredited = 1;

// `runs` posting runs of one line each: 1.00 from account 1 to account 62.
std::string PostingRunsKeys(int runs) {
  // Run 7 has the reference R7. The remainder keeps references to three digits, and they would
  // repeat from run 1000 on, which a test of 1000 runs does not reach.
  std::string keys;
  for (int run = 0; run < runs; ++run)
    keys +=
        "\r150625\r62\rR" + std::to_string(run % 1000) + "\r1\r1\rC\r1\rE\rE\r";
  return keys + "NE\rE\r";
}

// Returns without waiting, so the caller has to collect the process with waitpid. ACCT_BINARY must
// be set, since a string cannot be made from a null pointer.
pid_t Spawn(const std::vector<std::string>& arguments) {
  const std::string binary = std::getenv("ACCT_BINARY");
  // The pointers refer to the strings' own storage, which must live until posix_spawn returns. The
  // list must end with a null pointer.
  std::vector<char*> argv{const_cast<char*>(binary.c_str())};
  for (const std::string& a : arguments)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  EXPECT_EQ(
      posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv.data(), environ),
      0);
  return pid;
}

// Rounds instead of cutting off: 1.15 * 100.0 comes out just under 115 in a double and would be
// cut to 114.
long Pence(double amount) { return std::lround(amount * 100.0); }

TEST(Backup, TakenWhileAnotherTerminalPostsIsAlwaysBetweenWholeRuns) {
  ASSERT_NE(std::getenv("ACCT_BINARY"), nullptr);
  BackupBooks books;
  const StoredLedger before = ReadLedger(books.Folder());
  constexpr int kRuns = 1000;
  WriteBytes(books.Place("post-keys"), PostingRunsKeys(kRuns));
  const pid_t poster =
      Spawn({"start", books.SessionFile(), "LGPOST", "--keys",
             books.Place("post-keys"), "--log", books.Place("post-log")});
  int backups = 0;
  int poster_status = -1;
  for (;;) {
    int raw = 0;
    // With WNOHANG this returns 0 at once while the poster is still running, so another backup is
    // made.
    const pid_t ended = waitpid(poster, &raw, WNOHANG);
    if (ended == poster) {
      poster_status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
      break;
    }
    const std::string name = "b" + std::to_string(++backups);
    const ShellOutcome backup = books.Backup(name + ".tar.gz");
    ASSERT_EQ(backup.status, 0) << backup.err;
    const std::string restored = books.Place(name);
    ASSERT_EQ(
        books
            .Acct("restore " + ShellQuoted(books.Place(name + ".tar.gz")) +
                  " " + ShellQuoted(restored))
            .status,
        0);
    const ShellOutcome check =
        books.Acct("check " + ShellQuoted(restored + "/company.session"));
    ASSERT_EQ(check.status, 0) << "backup " << backups << ": " << check.out;
    const StoredLedger ledger = ReadLedger(restored);
    // With 40 records before and 46 now, 6 were added, which is 3 runs: account 62 must be 300
    // pence up and account 1 300 down. An odd number would mean a debit without its credit.
    const int added = ledger.last_record - before.last_record;
    ASSERT_EQ(added % 2, 0) << "backup " << backups << " holds half a run";
    const long runs = added / 2;
    EXPECT_EQ(Pence(ledger.accounts[kDebited - 1].balance),
              Pence(before.accounts[kDebited - 1].balance) + 100 * runs);
    EXPECT_EQ(Pence(ledger.accounts[kCredited - 1].balance),
              Pence(before.accounts[kCredited - 1].balance) - 100 * runs);
    // Removed in each round so that the copies do not pile up on the disk.
    ASSERT_EQ(RunShell(books.Scratch(),
                       "rm -rf " + ShellQuoted(restored) + " " +
                           ShellQuoted(books.Place(name + ".tar.gz")))
                  .status,
              0);
  }
  EXPECT_EQ(poster_status, 0) << ReadBytes(books.Place("post-log"));
  EXPECT_GE(backups, 3) << "the backups hardly overlapped the posting";
  // The backups must not have cost the poster a run: all 1000 of them are there, as 2000 records.
  EXPECT_EQ(ReadLedger(books.Folder()).last_record,
            before.last_record + 2 * kRuns);
}

}  // namespace
}  // namespace books::testing
