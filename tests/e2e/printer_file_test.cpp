// The printer file holds text back only while a program is printing: at
// every change to the data files and whenever a program waits for the
// operator, everything printed so far is in the file. A month end changes
// the files only at its commit: its sheets need be in the file by then.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bench/capacity_company.h"
#include "library/runtime.h"
#include "platform/platform.h"
#include "platform/printer_factory.h"
#include "startup/all_programs.h"
#include "startup/session_file.h"
#include "tests/kit/harness.h"
#include "tests/kit/ledger_records.h"
#include "tests/posting/posting_keys.h"

namespace books::testing {
namespace {

// Passes everything on to the session's own printer and keeps a copy.
class CopyingPrinter : public Printer {
 public:
  explicit CopyingPrinter(std::unique_ptr<Printer> printer)
      : printer_(std::move(printer)) {}
  void Send(const std::string& text) override {
    sent += text;
    printer_->Send(text);
  }
  void Flush() override { printer_->Flush(); }
  bool HoldsText() const override { return printer_->HoldsText(); }
  std::string sent;

 private:
  std::unique_ptr<Printer> printer_;
};

class PrinterFileTest : public ::testing::Test {
 protected:
  PrinterFileTest()
      : company(bench::CreateCapacityCompany(dir.File("company"), 1000)) {}

  // Which writes the printer file is checked at besides the keys: every
  // record the program writes, or only the writes of its commits (records
  // written inside an update wait in memory for the commit).
  enum class At { kEveryWrite, kCommitWrites };

  // Runs the session and checks the printer file against what was sent at
  // every key the program waits for and at the writes `at` names.
  void RunChecked(const std::string& program, const std::string& keys,
                  At at = At::kEveryWrite) {
    Outcome<SessionFile> file = ReadSessionFile(company.session_file);
    ASSERT_TRUE(file.ok()) << file.reason();
    ProgramRegistry registry;
    RegisterAllPrograms(registry);
    Platform platform;
    CopyingPrinter printer(
        OpenPrinter(file.value().settings.printer, platform.disk));
    CheckingKeys key_source(keys, *this, printer);
    platform.printer = &printer;
    platform.keys = &key_source;
    platform.files.SetFaultHook([&](FileOperation op, int file, long record) {
      if (op != FileOperation::kWrite) return false;
      if (file == 0) {
        ++commit_checks;
        Check(printer, "commit write");
      } else if (at == At::kEveryWrite) {
        Check(printer, "record write " + std::to_string(record));
      }
      return false;
    });
    const SessionResult result =
        RunSession(registry, file.value().session, platform, program);
    EXPECT_EQ(result.status, kExitOk) << result.message;
    EXPECT_EQ(ReadBytes(company.printer_file), printer.sent);
    EXPECT_FALSE(printer.sent.empty());
  }

  void Check(const CopyingPrinter& printer, const std::string& where) {
    ++checks;
    if (ReadBytes(company.printer_file) != printer.sent && ++misses <= 3)
      ADD_FAILURE() << "printed text held back at " << where;
  }

  class CheckingKeys : public KeySource {
   public:
    CheckingKeys(std::string keys, PrinterFileTest& test,
                 const CopyingPrinter& printer)
        : keys_(std::move(keys)), test_(test), printer_(printer) {}
    int NextKey() override {
      test_.Check(printer_, "key " + std::to_string(keys_.Remaining()));
      return keys_.NextKey();
    }

   private:
    ScriptKeySource keys_;
    PrinterFileTest& test_;
    const CopyingPrinter& printer_;
  };

  TempDir dir;
  bench::CapacityCompany company;
  long checks = 0;
  long commit_checks = 0;
  long misses = 0;
};

TEST_F(PrinterFileTest, PostingRunIsInTheFileBeforeEachPostingAndEachKey) {
  RunChecked("LGPOST",
             "\r" + LineKeys("010387", "3", "INV1", "100", "5", "CR1", "100") +
                 LineKeys("", "4", "", "25.50", "", "", "") +
                 LineKeys("", "", "", "", "6", "", "25.50") + "E\r" +
                 "FIRST NARRATIVE LINE\rSECOND\rE\r" + "N" + kLeaveSession);
  EXPECT_GT(checks, 40);
}

TEST_F(PrinterFileTest, LedgerSheetsAreInTheFileBeforeTheAccountsRollOver) {
  RunChecked("LGMONTH", bench::MonthEndKeys(), At::kCommitWrites);
  EXPECT_GT(commit_checks, 4);
}

TEST_F(PrinterFileTest, AccountsProductionReportsAreInTheFileBeforeEachWrite) {
  RunChecked("LGACCPRD", bench::DraftChainKeys());
  EXPECT_GT(checks, 100);
}

}  // namespace
}  // namespace books::testing
