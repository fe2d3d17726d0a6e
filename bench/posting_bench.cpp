// Speed of the nominal ledger at its limits: a posting file filled to its
// last record number (32 766 postings over 500 accounts), and the month end
// that prints a ledger sheet for every account over it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "library/context.h"
#include "library/record_view.h"
#include "library/runtime.h"
#include "monthend/register.h"
#include "nominal/ledger.h"
#include "platform/platform.h"
#include "startup/session_file.h"

namespace books {
namespace {

constexpr int kAccounts = 500;
constexpr int kPostings = kMaxPostingRecord - 1;  // records 2 to 32767

// Counts what would have been printed.
class NullPrinter : public Printer {
 public:
  void Send(const std::string& text) override { bytes += text.size(); }
  std::size_t bytes = 0;
};

// A data folder with 500 empty accounts and an empty posting file.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "books-bench-XXXXXX")
            .string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern + "/";
    session = DefaultSession("15.03.87", 870315.0f);
    session.company_name = "BENCH COMPANY LTD";
    session.nominal_path = path_;
    session.account_count = kAccounts;
  }
  ~BenchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  void Reset() {
    std::vector<std::uint8_t> record(kAccountRecordLength, ' ');
    std::ofstream accounts(path_ + session.account_file_name,
                           std::ios::binary | std::ios::trunc);
    for (int n = 1; n <= kAccounts; ++n) {
      RecordView view(record);
      view.PutText(0, 30, "ACCOUNT " + std::to_string(n));
      for (int offset : {30, 38}) view.PutDouble(offset, 0);
      view.PutInt16(46, 0);
      view.PutInt16(48, 0);
      view.PutSingle(50, 0);
      accounts.write(reinterpret_cast<const char*>(record.data()),
                     kAccountRecordLength);
    }
    std::ofstream(path_ + session.posting_file_name,
                  std::ios::binary | std::ios::trunc);
  }
  SessionContext session;

 private:
  std::string path_;
};

void PostFullFile(Context& context) {
  NominalLedger ledger(context);
  ledger.OpenAccountFile(1);
  ledger.OpenPostingFile(2);
  for (int i = 0; i < kPostings; ++i)
    ledger.PostToAccount(i % kAccounts + 1, 870301, "REF",
                         (i % 2 == 0 ? 1 : -1) * (i % 1000 + 0.25));
  context.platform.files.CloseAll();
}

void BM_Post32766Postings(benchmark::State& state) {
  BenchFolder folder;
  for (auto _ : state) {
    state.PauseTiming();
    folder.Reset();
    Platform platform;
    Context context(folder.session, platform, "BENCH");
    state.ResumeTiming();
    PostFullFile(context);
  }
  state.SetItemsProcessed(state.iterations() * kPostings);
}
BENCHMARK(BM_Post32766Postings)->Unit(benchmark::kMillisecond);

void BM_MonthEndWithLedgerSheets(benchmark::State& state) {
  BenchFolder folder;
  ProgramRegistry registry;
  RegisterMonthEnd(registry);
  registry.Register("LGMENU", [](Context& c) { EndSession(c); });
  std::size_t printed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    folder.Reset();
    {
      Platform platform;
      Context context(folder.session, platform, "BENCH");
      PostFullFile(context);
    }
    Platform platform;
    NullPrinter printer;
    ScriptKeySource keys("Y\rY\r");
    platform.printer = &printer;
    platform.keys = &keys;
    state.ResumeTiming();
    const SessionResult result =
        RunSession(registry, folder.session, platform, "LGMONTH");
    if (result.status != kExitOk) state.SkipWithError("month end failed");
    printed = printer.bytes;
  }
  state.SetItemsProcessed(state.iterations() * kPostings);
  state.counters["printed_bytes"] = static_cast<double>(printed);
}
BENCHMARK(BM_MonthEndWithLedgerSheets)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace books
