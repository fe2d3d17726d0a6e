// The account category file is set up outside the suite and read by every
// nominal program at its start. Whatever it holds, loading it must either
// refuse with a message naming the file or give tables that every later
// look-up can use: a category's range and every account's code.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "library/context.h"
#include "library/session_context.h"
#include "nominal/nominal_ledger.h"
#include "nominal/soundness.h"
#include "platform/platform.h"

namespace {

// One folder for the whole fuzzing run; the file in it is rewritten for
// every input. In memory where the machine has it: a disk file cut short
// and rewritten is flushed each time, a hundred times slower.
struct ChartFolder {
  books::Platform platform;
  std::string path = platform.disk.MakeUniqueFolder(
      std::string(platform.disk.IsFolder("/dev/shm") ? "/dev/shm" : "/tmp") +
      "/acct-chart-fuzz-XXXXXX");
  ~ChartFolder() { platform.disk.RemoveTree(path); }
};

ChartFolder& Folder() {
  static ChartFolder folder;
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 2) return 0;
  books::Platform& platform = Folder().platform;
  books::SessionContext session;
  // Counts the programs accept (1 to 500); others are refused before the
  // file is read.
  session.account_count = static_cast<std::int16_t>(1 + data[0] * 2 % 500);
  session.nominal_path = Folder().path + "/";
  session.chart_file_name = "NOMCAT";
  const std::string content(reinterpret_cast<const char*>(data + 1), size - 1);
  platform.disk.WriteWhole(session.nominal_path + "NOMCAT", content);

  books::Context context(session, platform, "LGPOST");
  books::NominalLedger ledger(context, books::kPostingProgramFiles);
  const books::Outcome<void> loaded = ledger.LoadCategories();
  if (!loaded.ok()) {
    if (loaded.reason().find("NOMCAT") == std::string::npos) std::abort();
    return 0;
  }
  // Every category can be looked up by its code, and every account number
  // in the ledger is answered.
  for (const books::Category& category : ledger.Categories().categories())
    ledger.FindCategory(category.code);
  for (int n = 0; n <= session.account_count + 1; ++n)
    ledger.CheckAccountNumber(std::to_string(n));
  books::CheckChartRanges(ledger.ChartFilePath(),
                          ledger.Categories().categories(),
                          session.account_count);
  return 0;
}
