// A stock import of 1 000 movements as a whole process, beside its floor
// run the same way: `acct stock-import` of a delivery-and-issue file over
// the demonstration company's items, and a process that makes the same
// reads and writes bare (bench/stock_import_floor.cpp). STOCK is put back
// and the movement file and printer file removed before each run, so
// every run saves the same run 1.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "bench/whole_process.h"
#include "startup/session_file.h"

namespace books::bench {
namespace {

constexpr int kMovements = 1000;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void Spill(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The items in use, from the valuation export.
std::vector<std::string> ItemsInUse(const std::string& folder,
                                    const std::string& session) {
  const std::string listing = folder + "/valuation.csv";
  RunProcess({ACCT_BINARY_PATH, "export", session, "--stock"}, listing);
  std::vector<std::string> items;
  std::istringstream rows(Slurp(listing));
  std::string row;
  std::getline(rows, row);  // the header
  while (std::getline(rows, row) && row.rfind("total,", 0) != 0) {
    const std::size_t first = row.find(',');
    items.push_back(
        row.substr(first + 1, row.find(',', first + 1) - first - 1));
  }
  return items;
}

// Receipts of 5 and issues of 3 of each item in turn, dated today.
std::string MovementsFile(const std::vector<std::string>& items) {
  const std::string today = TodayText();
  std::string csv = "item,kind,reference,date,quantity,unit_cost\r\n";
  for (int i = 0; i < kMovements; ++i) {
    const std::string& item =
        items[static_cast<std::size_t>(i / 2) % items.size()];
    csv += i % 2 == 0 ? item + ",receipt,DN" + std::to_string(i % 1000) + "," +
                            today + ",5,1.25\r\n"
                      : item + ",issue,JOB" + std::to_string(i % 1000) + "," +
                            today + ",3,\r\n";
  }
  return csv;
}

void BM_StockImportOfAThousandMovements(benchmark::State& state) {
  const ScratchFolder scratch("stock-import");
  const std::string folder = scratch.Path() + "/co";
  if (RunProcess({ACCT_BINARY_PATH, "new", folder, "--demo"}) != 0) {
    state.SkipWithError("the company was not made");
    return;
  }
  const std::string session = folder + "/company.session";
  const std::vector<std::string> items = ItemsInUse(folder, session);
  if (items.empty()) {
    state.SkipWithError("the company has no items");
    return;
  }
  const std::string csv = folder + "/movements.csv";
  Spill(csv, MovementsFile(items));
  const std::string stock_file = folder + "/STOCK";
  const std::string movement_file = folder + "/STKMOVE";
  const std::string printer_file = folder + "/printer.txt";
  const std::string stock = Slurp(stock_file);
  const auto restore = [&] {
    Spill(stock_file, stock);
    unlink(movement_file.c_str());
    unlink(printer_file.c_str());
  };
  const std::vector<std::string> acct = {ACCT_BINARY_PATH, "stock-import",
                                         session, csv};
  restore();
  if (RunProcess(acct) != 0) {
    state.SkipWithError("the import did not end normally");
    return;
  }
  const std::vector<std::string> floor = {
      STOCK_IMPORT_FLOOR_PATH,
      csv,
      stock_file,
      movement_file,
      printer_file,
      std::to_string(kMovements),
      std::to_string(items.size()),
      std::to_string(Slurp(printer_file).size())};
  SideBySide timing;
  for (auto _ : state) {
    restore();
    timing.AddProgram(state, SideBySide::Seconds([&] { RunProcess(acct); }));
    restore();
    timing.AddFloor("floor", SideBySide::Seconds([&] { RunProcess(floor); }));
  }
  timing.Report(state);
}
BENCHMARK(BM_StockImportOfAThousandMovements)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace books::bench
