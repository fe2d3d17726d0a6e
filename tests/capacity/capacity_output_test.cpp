// The month end and a draft accounts production run at the ledger's
// capacity, printing to a file: the printer file and both ledger files must
// come out byte for byte as the system has always written them. The
// fingerprints below were taken from a build whose printer wrote each text
// through at once and whose money texts came from printf.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/capacity_company.h"
#include "library/runtime.h"
#include "platform/platform.h"
#include "platform/printer_factory.h"
#include "startup/all_programs.h"
#include "startup/session_file.h"
#include "tests/kit/fingerprint.h"
#include "tests/kit/harness.h"
#include "tests/kit/ledger_records.h"

namespace books::testing {
namespace {

struct Fingerprints {
  std::string printer;
  std::string accounts;
  std::string postings;
  std::size_t printed_bytes = 0;
};

// Runs `program` with `keys` on the capacity company as `acct start` does,
// with the session's own file printer.
Fingerprints RunAtCapacity(long postings, const std::string& program,
                           const std::string& keys) {
  TempDir dir;
  const bench::CapacityCompany company =
      bench::CreateCapacityCompany(dir.File("company"), postings);
  Outcome<SessionFile> file = ReadSessionFile(company.session_file);
  EXPECT_TRUE(file.ok()) << file.reason();
  if (!file.ok()) return {};
  ProgramRegistry registry;
  RegisterAllPrograms(registry);
  {
    Platform platform;
    std::unique_ptr<Printer> printer =
        OpenPrinter(file.value().settings.printer, platform.disk);
    ScriptKeySource key_source(keys);
    platform.printer = printer.get();
    platform.keys = &key_source;
    const SessionResult result =
        RunSession(registry, file.value().session, platform, program);
    EXPECT_EQ(result.status, kExitOk) << result.message;
  }
  const std::string printed = ReadBytes(company.printer_file);
  return Fingerprints{
      Fingerprint(printed), Fingerprint(ReadBytes(company.account_file)),
      Fingerprint(ReadBytes(company.posting_file)), printed.size()};
}

TEST(CapacityOutputTest, MonthEndWithLedgerSheetsKeepsEveryByte) {
  const Fingerprints out =
      RunAtCapacity(bench::kMonthEndPostings, "LGMONTH", bench::MonthEndKeys());
  EXPECT_EQ(out.printed_bytes, 3028900u);
  EXPECT_EQ(out.printer, "daecaf404884c415");
  EXPECT_EQ(out.accounts, "049b571b99084fc1");
  EXPECT_EQ(out.postings, "90b1f66697eccb76");
}

TEST(CapacityOutputTest, DraftAccountsProductionKeepsEveryByte) {
  const Fingerprints out = RunAtCapacity(bench::ChainPostings(), "LGACCPRD",
                                         bench::DraftChainKeys());
  EXPECT_EQ(out.printed_bytes, 13427u);
  EXPECT_EQ(out.printer, "6ad202190e169cfa");
  EXPECT_EQ(out.accounts, "64fe923c8be0e4f6");
  EXPECT_EQ(out.postings, "730c56e76249b8d7");
}

}  // namespace
}  // namespace books::testing
