// A bank statement import stopped at every write point: killed, given a
// failed write, or with the power cut (keeping none, half, all or a torn
// last change of what was not synced). After the next start the ledger, the
// run register and BANKSEEN are as before the import or as after it, never
// between; its report is on paper only when its postings are in the
// books; and the import run again then leaves the books exactly as one
// clean import does, so no line is posted twice and none is lost.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>

#include "bankimport/statement_import.h"
#include "library/runtime.h"
#include "platform/printer_factory.h"
#include "screen/key_source.h"
#include "startup/session_file.h"
#include "startup/stop_at_write.h"
#include "tests/kit/file_bytes.h"
#include "tests/kit/shell.h"
#include "tests/kit/temp_dir.h"

namespace books::testing {
namespace {

std::string Acct() {
  const char* binary = std::getenv("ACCT_BINARY");
  if (binary == nullptr) ADD_FAILURE() << "ACCT_BINARY is not set";
  return ShellQuoted(binary == nullptr ? "acct" : binary);
}

const char kRules[] =
    "skip 1\n"
    "fields date, description, amount\n"
    "date-format %d/%m/%Y\n"
    "account1 62\n"
    "account2 31\n"
    "if tesco\n"
    " account2 7\n";

const char kStatement[] =
    "Date,Description,Amount\n"
    "02/01/2027,TESCO,-23.45\n"
    "03/01/2027,Invoice 17,120.00\n"
    "03/01/2027,Invoice 17,120.00\n";

// The files an import changes.
using Books = std::map<std::string, std::string>;

class ImportSweep {
 public:
  ImportSweep() {
    EXPECT_EQ(RunShell(dir_, Acct() + " new " + ShellQuoted(Company())).status,
              0);
    WriteBytes(dir_.File("bank.rules"), kRules);
    WriteBytes(dir_.File("statement.csv"), kStatement);
  }

  std::string Company() const { return dir_.File("co"); }
  std::string Session() const { return Company() + "/company.session"; }
  std::string Arguments(bool dry_run = false) const {
    return " " + ShellQuoted(Session()) + " " +
           ShellQuoted(dir_.File("statement.csv")) + " --rules " +
           ShellQuoted(dir_.File("bank.rules")) + (dry_run ? " --dry-run" : "");
  }

  Books Stored() const {
    Books books;
    for (const char* name : {"NOMACC", "NOMPOST", "NOMRUNS", "BANKSEEN"})
      books[name] = ReadBytes(Company() + "/" + name);
    return books;
  }
  std::string Printed() const { return ReadBytes(Company() + "/printer.txt"); }

  // The raw status of the import run with `environment` before it.
  int Import(const std::string& environment) const {
    return std::system((environment + " " + Acct() + " import" + Arguments() +
                        " >/dev/null 2>&1")
                           .c_str());
  }

  // The next start: a dry run finishes what the stopped one left and
  // changes nothing itself.
  void StartAgain() const {
    const ShellOutcome dry =
        RunShell(dir_, Acct() + " import" + Arguments(true));
    EXPECT_EQ(dry.status, 0) << dry.err;
  }

  // Books as before or as after a clean import, the report on paper only
  // with its postings, and the import then finishing as a clean one.
  void ExpectWholeThenOnce(const Books& before, const Books& after) {
    StartAgain();
    const Books now = Stored();
    const bool posted = now == after;
    EXPECT_TRUE(posted || now == before) << "the books are between states";
    if (!posted) {
      EXPECT_EQ(Printed().find("NOMINAL POSTINGS"), std::string::npos)
          << "a report on paper of postings not in the books";
    }
    EXPECT_EQ(WEXITSTATUS(Import("")), 0);
    EXPECT_EQ(Stored(), after);
  }

 private:
  TempDir dir_;
};

struct Clean {
  Books before, after;
};

Clean CleanImport() {
  ImportSweep sweep;
  Clean clean{sweep.Stored(), {}};
  EXPECT_EQ(WEXITSTATUS(sweep.Import("")), 0);
  clean.after = sweep.Stored();
  EXPECT_NE(clean.after, clean.before);
  return clean;
}

TEST(BankImportSweep, AKillAtEveryWritePointLeavesItWholeOrAbsent) {
  const Clean clean = CleanImport();
  long point = 1;
  for (;; ++point) {
    SCOPED_TRACE("killed at write " + std::to_string(point));
    ImportSweep sweep;
    const int raw =
        sweep.Import("ACCT_STOP_AT_WRITE=" + std::to_string(point) + " exec");
    const bool killed = (WIFSIGNALED(raw) && WTERMSIG(raw) == SIGKILL) ||
                        (WIFEXITED(raw) && WEXITSTATUS(raw) == 128 + SIGKILL);
    if (!killed) {
      EXPECT_EQ(WEXITSTATUS(raw), 0);
      EXPECT_EQ(sweep.Stored(), clean.after);
      break;
    }
    sweep.ExpectWholeThenOnce(clean.before, clean.after);
  }
  EXPECT_GT(point, 4) << "the import stopped at too few writes";
}

TEST(BankImportSweep, APowerCutAtEveryChangeLeavesItWholeOrAbsent) {
  const Clean clean = CleanImport();
  for (const char* keep : {"none", "half", "all", "torn"}) {
    bool finished = false;
    for (long cut = 1; !finished && cut < 200; ++cut) {
      SCOPED_TRACE(std::string("power cut at change ") + std::to_string(cut) +
                   ", keeping " + keep);
      ImportSweep sweep;
      const int raw = sweep.Import(
          "ACCT_CUT_POWER_AT=" + std::to_string(cut) + " ACCT_CUT_POWER_KEEP=" +
          keep + " ACCT_CUT_POWER_FOLDER=" + ShellQuoted(sweep.Company()) +
          " ACCT_CUT_POWER_PAPER=" +
          ShellQuoted(sweep.Company() + "/printer.txt") + " exec");
      EXPECT_EQ(WEXITSTATUS(raw), kPowerCutExit);
      // Cut after the end: every change was made, and a later cut is the
      // same run again.
      finished = sweep.Stored() == clean.after &&
                 sweep.Printed().find("NOMINAL POSTINGS") != std::string::npos;
      sweep.ExpectWholeThenOnce(clean.before, clean.after);
    }
    EXPECT_TRUE(finished) << "the cuts never reached the end of the import";
  }
}

TEST(BankImportSweep, AFailedWriteAtEveryWritePointLeavesItWholeOrAbsent) {
  const Clean clean = CleanImport();
  long point = 1;
  for (;; ++point) {
    SCOPED_TRACE("failed write " + std::to_string(point));
    ImportSweep sweep;
    int status = 0;
    {
      Platform platform;
      Outcome<SessionFile> file =
          ReadSessionFile(platform.disk, sweep.Session());
      ASSERT_TRUE(file.ok()) << file.reason();
      std::unique_ptr<Printer> printer =
          OpenPrinter(file.value().settings.printer, platform.disk);
      platform.printer = printer.get();
      ScriptKeySource keys(std::string(16, '\r'));
      platform.keys = &keys;
      long seen = 0;
      platform.files.SetFaultHook([&](FileOperation op, int, long) {
        return IsWritePoint(op) && ++seen == point;
      });
      ImportRequest request;
      request.session_file = sweep.Session();
      request.statement = sweep.Company() + "/../statement.csv";
      request.rules = sweep.Company() + "/../bank.rules";
      std::ostringstream out, err;
      status =
          ImportStatement(platform, file.value().session, request, out, err);
      platform.files.SetFaultHook({});
      platform.files.CloseAll();
    }
    if (status == kExitOk) {
      EXPECT_EQ(sweep.Stored(), clean.after);
      break;
    }
    EXPECT_EQ(status, kExitFault);
    sweep.ExpectWholeThenOnce(clean.before, clean.after);
  }
  EXPECT_GT(point, 4) << "the import failed at too few writes";
}

}  // namespace
}  // namespace books::testing
