// The marking of an agreed bank reconciliation stopped at every write
// point: killed, given a failed write, or with the power cut (keeping none,
// half, all or a torn last change of what was not synced). After the next
// start BANKSEEN and the ledger are as before the marking or as after it,
// never between, and the marking run again then leaves them exactly as one
// clean marking does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "library/runtime.h"
#include "reconcile/reconcile_command.h"
#include "screen/key_source.h"
#include "startup/session_file.h"
#include "startup/stop_at_write.h"
#include "tests/kit/file_bytes.h"
#include "tests/kit/shell.h"
#include "tests/kit/temp_dir.h"

namespace books::testing {
namespace {

// Builds one small company through the `acct` binary, then marks a fresh copy of it for each fault
// tried. MarkedCompany holds the starting folder and is only read after its constructor; MarkSweep
// owns one copy and knows how to mark it, restart it and read its files back. CleanMark supplies
// the two permitted states, before and after, as whole file contents. The tests raise the fault
// position from 1 until the marking gets through, comparing against those states each time.
std::string Acct() {
  const char* binary = std::getenv("ACCT_BINARY");
  if (binary == nullptr) ADD_FAILURE() << "ACCT_BINARY is not set";
  return ShellQuoted(binary == nullptr ? "acct" : binary);
}

// The skipped row is the heading of kStatement, and the field order must follow its columns.
// Account 62 is also the one the typed cheque touches.
const char kRules[] =
    "skip 1\n"
    "fields date, description, amount, balance\n"
    "account1 62\n"
    "account2 31\n";

// The balance column runs on from the amounts: 1000.00 less 20.00 gives 980.00. A changed amount
// needs its balances changed too.
const char kStatement[] =
    "date,description,amount,balance\n"
    "2027-01-02,Salary,1000.00,1000.00\n"
    "2027-01-05,Window cleaner,-20.00,980.00\n";

// A company that imported the statement and had a cheque typed after it:
// made once, copied for every stopped run.
class MarkedCompany {
 public:
  MarkedCompany() {
    EXPECT_EQ(RunShell(dir_, Acct() + " new " + ShellQuoted(Company())).status,
              0);
    // Appended before the import and the posting run, so both work under this date, which is later
    // than the statement's lines and the cheque.
    WriteBytes(Session(),
               ReadBytes(Session()) + "session_date = \"31.01.27\"\n");
    WriteBytes(dir_.File("bank.rules"), kRules);
    WriteBytes(dir_.File("statement.csv"), kStatement);
    EXPECT_EQ(
        RunShell(dir_, Acct() + " import " + ShellQuoted(Session()) + " " +
                           ShellQuoted(dir_.File("statement.csv")) +
                           " --rules " + ShellQuoted(dir_.File("bank.rules")))
            .status,
        0);
    // A cheque of 12.34 dated 4 January 2027 between accounts 31 and 62. No statement line has
    // that amount, and CleanMark looks for it by its reference CHQ7.
    WriteBytes(
        dir_.File("keys"),
        "\r040127\r31\rCHQ7\r12.34\r62\rCHQ7\r12.34\rE\rCHEQUE\rE\rNE\rE\r");
    EXPECT_EQ(
        RunShell(dir_, Acct() + " start " + ShellQuoted(Session()) +
                           " LGPOST --keys " + ShellQuoted(dir_.File("keys")))
            .status,
        0);
  }
  std::string Folder() const { return dir_.Path(); }

 private:
  std::string Company() const { return dir_.File("co"); }
  std::string Session() const { return Company() + "/company.session"; }
  TempDir dir_;
};

using Books = std::map<std::string, std::string>;

class MarkSweep {
 public:
  explicit MarkSweep(const MarkedCompany& made) {
    std::filesystem::copy(
        made.Folder(), dir_.Path(),
        std::filesystem::copy_options::recursive |
            std::filesystem::copy_options::overwrite_existing);
  }

  std::string Company() const { return dir_.File("co"); }
  std::string Session() const { return Company() + "/company.session"; }
  std::string Statement() const { return dir_.File("statement.csv"); }
  std::string Rules() const { return dir_.File("bank.rules"); }
  std::string Arguments() const {
    return " report " + ShellQuoted(Session()) + " --reconcile " +
           ShellQuoted(Statement()) + " --rules " + ShellQuoted(Rules()) +
           " --mark";
  }

  Books Stored() const {
    Books books;
    for (const char* name : {"NOMACC", "NOMPOST", "BANKSEEN"})
      books[name] = ReadBytes(Company() + "/" + name);
    return books;
  }

  // `environment` is put unquoted before the command, so it may hold assignments and a closing
  // `exec`. With `exec` the shell is replaced by `acct`, and the raw status is then that of `acct`
  // itself.
  int Mark(const std::string& environment) const {
    return std::system(
        (environment + " " + Acct() + Arguments() + " >/dev/null 2>&1")
            .c_str());
  }

  // The next start: a dry import finishes what the stopped marking left
  // and changes nothing itself.
  void StartAgain() const {
    const ShellOutcome dry =
        RunShell(dir_, Acct() + " import " + ShellQuoted(Session()) + " " +
                           ShellQuoted(Statement()) + " --rules " +
                           ShellQuoted(Rules()) + " --dry-run");
    EXPECT_EQ(dry.status, 0) << dry.err;
  }

  // The restart must come before the first comparison, since a stopped marking may still be
  // waiting to be finished. Marking again from either state must then give the same bytes, so an
  // entry added twice would show.
  void ExpectWholeThenOnce(const Books& before, const Books& after) {
    StartAgain();
    const Books now = Stored();
    EXPECT_TRUE(now == after || now == before) << "BANKSEEN is between states";
    EXPECT_EQ(WEXITSTATUS(Mark("")), 0);
    EXPECT_EQ(Stored(), after);
  }

 private:
  TempDir dir_;
};

struct Clean {
  Books before, after;
};

Clean CleanMark(const MarkedCompany& made) {
  MarkSweep sweep(made);
  Clean clean{sweep.Stored(), {}};
  EXPECT_EQ(WEXITSTATUS(sweep.Mark("")), 0);
  clean.after = sweep.Stored();
  // Were the two states equal, the sweeps would pass without proving anything.
  EXPECT_NE(clean.after, clean.before);
  // The cheque's 12.34 appears as -1234, in hundredths, against account 62.
  EXPECT_NE(clean.after.at("BANKSEEN").find("O\t62|2027-01-04|-1234|CHQ7|1\n"),
            std::string::npos);
  return clean;
}

TEST(ReconcileMarkSweep, AKillAtEveryWritePointLeavesItWholeOrAbsent) {
  const MarkedCompany made;
  const Clean clean = CleanMark(made);
  long point = 1;
  for (;; ++point) {
    SCOPED_TRACE("killed at write " + std::to_string(point));
    MarkSweep sweep(made);
    const int raw =
        sweep.Mark("ACCT_STOP_AT_WRITE=" + std::to_string(point) + " exec");
    // SIGKILL is 9, so a shell that outlives the killed process reports 128 + 9 = 137 instead of a
    // signal.
    const bool killed = (WIFSIGNALED(raw) && WTERMSIG(raw) == SIGKILL) ||
                        (WIFEXITED(raw) && WEXITSTATUS(raw) == 128 + SIGKILL);
    if (!killed) {
      EXPECT_EQ(WEXITSTATUS(raw), 0);
      EXPECT_EQ(sweep.Stored(), clean.after);
      break;
    }
    sweep.ExpectWholeThenOnce(clean.before, clean.after);
  }
  // `point` ends one past the last kill, so 5 means four stopped runs.
  EXPECT_GT(point, 4) << "the marking stopped at too few writes";
}

TEST(ReconcileMarkSweep, APowerCutAtEveryChangeLeavesItWholeOrAbsent) {
  const MarkedCompany made;
  const Clean clean = CleanMark(made);
  for (const char* keep : {"none", "half", "all", "torn"}) {
    bool finished = false;
    for (long cut = 1; !finished && cut < 100; ++cut) {
      SCOPED_TRACE(std::string("power cut at change ") + std::to_string(cut) +
                   ", keeping " + keep);
      MarkSweep sweep(made);
      const int raw = sweep.Mark(
          "ACCT_CUT_POWER_AT=" + std::to_string(cut) +
          " ACCT_CUT_POWER_KEEP=" + keep +
          " ACCT_CUT_POWER_FOLDER=" + ShellQuoted(sweep.Company()) + " exec");
      // The status is the same whether the cut falls during the marking or after it, so only the
      // stored files can tell when to end the loop. They are read before ExpectWholeThenOnce,
      // which marks the copy again.
      EXPECT_EQ(WEXITSTATUS(raw), kPowerCutExit);
      // Cut after the end: every change was made.
      finished = sweep.Stored() == clean.after;
      sweep.ExpectWholeThenOnce(clean.before, clean.after);
    }
    EXPECT_TRUE(finished) << "the cuts never reached the end of the marking";
  }
}

TEST(ReconcileMarkSweep, AFailedWriteAtEveryWritePointLeavesItWholeOrAbsent) {
  const MarkedCompany made;
  const Clean clean = CleanMark(made);
  long point = 1;
  for (;; ++point) {
    SCOPED_TRACE("failed write " + std::to_string(point));
    MarkSweep sweep(made);
    int status = 0;
    {
      Platform platform;
      Outcome<SessionFile> file =
          ReadSessionFile(platform.disk, sweep.Session());
      ASSERT_TRUE(file.ok()) << file.reason();
      ScriptKeySource keys(std::string(16, '\r'));
      platform.keys = &keys;
      long seen = 0;
      // `seen` advances only on write points, and just one of them fails: with `point` 3, the
      // first two succeed, the third fails and later ones go through.
      platform.files.SetFaultHook([&](FileOperation op, int, long) {
        return IsWritePoint(op) && ++seen == point;
      });
      ReconcileRequest request{sweep.Statement(), sweep.Rules(), {}};
      std::ostringstream out, err;
      status = ReconcileStatementCommand(platform, file.value().session,
                                         request, true, out, err);
      // The hook refers to locals of this block, and is removed before the files are closed so
      // that closing cannot set it off. The block ends before the checks start other processes on
      // the same folder.
      platform.files.SetFaultHook({});
      platform.files.CloseAll();
    }
    // Success means `point` has passed the last write, so the marking must match the clean one.
    if (status == kExitOk) {
      EXPECT_EQ(sweep.Stored(), clean.after);
      break;
    }
    EXPECT_EQ(status, kExitFault);
    sweep.ExpectWholeThenOnce(clean.before, clean.after);
  }
  EXPECT_GT(point, 4) << "the marking failed at too few writes";
}

}  // namespace
}  // namespace books::testing
