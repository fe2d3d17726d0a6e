// A bank statement of 10 000 lines imported by 50 rules, as a whole
// process, beside hledger printing the same statement by the same rules
// (when hledger is installed) and beside two floors: "floor", a process
// that reads the same inputs and the ledger bare (cat), the least an
// import must do before it writes anything; and "io_floor", a process that
// makes the import's reads, writes and syncs bare (bench/
// bank_import_floor.cpp), the least a whole update of those bytes costs.
// Each iteration starts from the same company, with nothing imported yet.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "bench/whole_process.h"
#include "storage/text_file.h"

namespace books::bench {
namespace {

constexpr int kStatementLines = 10000;
constexpr int kRules = 50;

// 50 shops and payers, each an if block of its own; the statement's
// lines go to them in turn, and every fifth line to none (suspense).
std::string Rules() {
  std::string rules =
      "skip 1\n"
      "fields date, description, reference, amount\n"
      "date-format %d/%m/%Y\n"
      "code %reference\n"
      "account1 062 BANK CURRENT ACCOUNT\n"
      "account2 031 SUNDRY EXPENSES\n";
  for (int r = 0; r < kRules; ++r)
    rules += "if %description ^PAYEE" + std::to_string(r) +
             " SHOP\n& %amount ^-\n account2 " + std::to_string(7 + r % 20) +
             "\n";
  return rules;
}

std::string Statement() {
  std::string csv = "Date,Description,Reference,Amount\n";
  char line[128];
  for (int i = 0; i < kStatementLines; ++i) {
    const int day = 1 + (i / 400) % 28;
    const int month = 1 + (i / (400 * 28)) % 12;
    if (i % 5 == 4) {
      std::snprintf(line, sizeof line,
                    "%02d/%02d/2027,Transfer %d,T%06d,%d.%02d\n", day, month, i,
                    i, 10 + i % 90, i % 100);
    } else {
      std::snprintf(line, sizeof line,
                    "%02d/%02d/2027,\"PAYEE%d SHOP, TOWN\",C%06d,-%d.%02d\n",
                    day, month, i % kRules, i, 1 + i % 300, i % 100);
    }
    csv += line;
  }
  return csv;
}

void BM_ImportAStatementOf10000LinesBy50Rules(benchmark::State& state) {
  const ScratchFolder scratch("bank-import");
  const std::string& folder = scratch.Path();
  const std::string company = folder + "/co";
  if (RunProcess({ACCT_BINARY_PATH, "new", company}) != 0) {
    state.SkipWithError("acct new failed");
    return;
  }
  WriteTextFile(folder + "/bank.rules", Rules());
  WriteTextFile(folder + "/statement.csv", Statement());
  RunProcess({"cp", "-a", company, folder + "/pristine"});
  const std::vector<std::string> restore = {"sh", "-c",
                                            "rm -rf '" + company +
                                                "' && cp -a '" + folder +
                                                "/pristine' '" + company + "'"};
  const std::vector<std::string> import = {
      ACCT_BINARY_PATH,          "import",  company + "/company.session",
      folder + "/statement.csv", "--rules", folder + "/bank.rules"};
  const std::vector<std::string> hledger = {"hledger",
                                            "-f",
                                            folder + "/statement.csv",
                                            "--rules-file",
                                            folder + "/bank.rules",
                                            "print"};
  const std::vector<std::string> floor = {"cat",
                                          folder + "/statement.csv",
                                          folder + "/bank.rules",
                                          company + "/NOMACC",
                                          company + "/NOMPOST",
                                          company + "/NOMCAT"};
  const bool with_hledger = RunProcess(hledger) == 0;
  RunProcess(restore);
  if (RunProcess(import) != 0) {
    state.SkipWithError("the import did not end normally");
    return;
  }
  // The company as the import leaves it: what the bare writes write.
  const std::string after = folder + "/after";
  RunProcess({"cp", "-a", company, after});
  const std::vector<std::string> io_floor = {BANK_IMPORT_FLOOR_PATH, company,
                                             after, folder + "/statement.csv",
                                             folder + "/bank.rules"};
  SideBySide timing;
  for (auto _ : state) {
    state.PauseTiming();
    RunProcess(restore);
    state.ResumeTiming();
    timing.AddProgram(state, SideBySide::Seconds([&] { RunProcess(import); }));
    if (with_hledger)
      timing.AddFloor("hledger_print",
                      SideBySide::Seconds([&] { RunProcess(hledger); }));
    timing.AddFloor("floor", SideBySide::Seconds([&] { RunProcess(floor); }));
    state.PauseTiming();
    RunProcess(restore);
    state.ResumeTiming();
    timing.AddFloor("io_floor",
                    SideBySide::Seconds([&] { RunProcess(io_floor); }));
  }
  timing.Report(state);
}
BENCHMARK(BM_ImportAStatementOf10000LinesBy50Rules)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
}  // namespace books::bench
