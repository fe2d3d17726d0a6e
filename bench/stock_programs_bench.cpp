// The stock menu's programs as whole processes, each beside its floor run
// the same way, with the most memory each holds at once (peak_mb; the goal
// is under 8 MB):
//   - INMOVE typing and saving one run of 1 000 movements (receipts and
//     issues over the demonstration company's items), beside a process
//     that makes the same reads and writes bare (the stock import's floor,
//     given the key file in place of the CSV file);
//   - INVALUE valuing a full stock file (48 categories of 100 records,
//     every item slot in use, one receipt of each item in the movement
//     file) under FIFO as at today, beside a process that reads the same
//     two files and appends a report as long (bench/valuation_floor.cpp).
// The fixture is put back before each run, so every run does the same.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "bench/whole_process.h"
#include "setup/stock_file.h"
#include "startup/session_file.h"
#include "stock/movement_file.h"

namespace books::bench {
namespace {

constexpr int kMovementLines = 1000;
constexpr int kFullCategories = 48;
constexpr int kFullCategorySize = 100;  // as `acct new` lays a category out

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void Spill(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The most memory `args` holds at once as a whole process, in megabytes
// (-1 when it did not end normally); run untimed, from bench/peak_memory.
double PeakMegabytes(const std::string& folder,
                     const std::vector<std::string>& args) {
  const std::string said = folder + "/peak";
  std::vector<std::string> measured = {PEAK_MEMORY_PATH, said};
  measured.insert(measured.end(), args.begin(), args.end());
  if (RunProcess(measured) != 0) return -1;
  return std::stod(Slurp(said)) / 1024;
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

// INMOVE's keys: receipts of 5 at 1.25 and issues of 3 of each item in
// turn, dated today (Enter), saved as one run; then back out of the menus.
std::string MovementRunKeys(const std::vector<std::string>& items) {
  std::string keys;
  for (int i = 0; i < kMovementLines; ++i) {
    const std::string& item =
        items[static_cast<std::size_t>(i / 2) % items.size()];
    keys += i % 2 == 0
                ? item + "\rR\rDN" + std::to_string(i) + "\r\r5\r1.25\r\r"
                : item + "\rI\rJOB" + std::to_string(i) + "\r\r3\r";
  }
  return keys + "E\rE\rE\rE\r";
}

void BM_MovementRunOfAThousandLines(benchmark::State& state) {
  const ScratchFolder scratch("movement-run");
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
  const std::string keys = folder + "/keys";
  Spill(keys, MovementRunKeys(items));
  const std::string stock_file = folder + "/STOCK";
  const std::string movement_file = folder + "/STKMOVE";
  const std::string printer_file = folder + "/printer.txt";
  const std::string stock = Slurp(stock_file);
  const auto restore = [&] {
    Spill(stock_file, stock);
    unlink(movement_file.c_str());
    unlink(printer_file.c_str());
  };
  const std::vector<std::string> acct = {ACCT_BINARY_PATH, "start",  session,
                                         "INMOVE",         "--keys", keys};
  restore();
  if (RunProcess(acct) != 0 ||
      Slurp(movement_file).size() !=
          static_cast<std::size_t>((kMovementLines + 1) *
                                   kMovementRecordLength)) {
    state.SkipWithError("the run was not saved whole");
    return;
  }
  const std::vector<std::string> floor = {
      STOCK_IMPORT_FLOOR_PATH,
      keys,
      stock_file,
      movement_file,
      printer_file,
      std::to_string(kMovementLines),
      std::to_string(std::min<std::size_t>(items.size(), kMovementLines / 2)),
      std::to_string(Slurp(printer_file).size())};
  restore();
  state.counters["peak_mb"] = PeakMegabytes(scratch.Path(), acct);
  restore();
  state.counters["floor_peak_mb"] = PeakMegabytes(scratch.Path(), floor);
  SideBySide timing;
  for (auto _ : state) {
    restore();
    timing.AddProgram(state, SideBySide::Seconds([&] { RunProcess(acct); }));
    restore();
    timing.AddFloor("floor", SideBySide::Seconds([&] { RunProcess(floor); }));
  }
  timing.Report(state);
}
BENCHMARK(BM_MovementRunOfAThousandLines)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Category codes A to Z, then AA to AV.
std::string CategoryCode(int index) {
  if (index < 26) return std::string(1, static_cast<char>('A' + index));
  return std::string("A") + static_cast<char>('A' + index - 26);
}

// Every slot of every category an item, 10 in stock at 2.50 to sell at 4.
std::string FullStockFile() {
  std::vector<InitialStockCategory> categories;
  for (int c = 0; c < kFullCategories; ++c) {
    InitialStockCategory category;
    category.code = CategoryCode(c);
    category.title = "CATEGORY " + category.code;
    category.size = kFullCategorySize;
    for (int s = 2; s <= kFullCategorySize; ++s) {
      InitialStockItem item;
      item.description = "ITEM " + category.code + std::to_string(s);
      item.current_stock = 10;
      item.unit = 1;
      item.cost_price = 2.5;
      item.selling_price = 4;
      item.minimum_stock = 5;
      item.maximum_stock = 50;
      category.items.push_back(item);
    }
    categories.push_back(category);
  }
  return StockFileImage(categories);
}

// One receipt of 10 at 2.50 of every item, dated `date`: the FIFO layers.
std::string ReceiptOfEveryItem(float date) {
  MovementControl control;
  control.count = kFullCategories * (kFullCategorySize - 1);
  control.last_run = 1;
  const auto head = EncodeMovementControl(control);
  std::string file(head.begin(), head.end());
  for (int c = 0; c < kFullCategories; ++c)
    for (int s = 2; s <= kFullCategorySize; ++s) {
      Movement m;
      m.category = CategoryCode(c);
      m.sequence = s;
      m.kind = MovementKind::kReceipt;
      m.reference = "G1";
      m.date = date;
      m.quantity = 10;
      m.unit_cost = 2.5;
      m.value = 25;
      m.stock_after = 10;
      m.run = 1;
      const auto record = EncodeMovement(m);
      file.append(record.begin(), record.end());
    }
  return file;
}

void BM_ValuationOfAFullStockFile(benchmark::State& state) {
  const ScratchFolder scratch("valuation");
  const std::string folder = scratch.Path() + "/co";
  if (RunProcess({ACCT_BINARY_PATH, "new", folder}) != 0) {
    state.SkipWithError("the company was not made");
    return;
  }
  const std::string session = folder + "/company.session";
  std::string settings = Slurp(session);
  const std::string standard = "\nvaluation = standard\n";
  settings.replace(settings.find(standard), standard.size(),
                   "\nvaluation = fifo\n");
  Spill(session, settings);
  const std::string stock_file = folder + "/STOCK";
  const std::string movement_file = folder + "/STKMOVE";
  const std::string printer_file = folder + "/printer.txt";
  Spill(stock_file, FullStockFile());
  Spill(movement_file, ReceiptOfEveryItem(TodayNumber()));
  const std::string keys = folder + "/keys";
  // All categories, as at today; past the totals; back out of the menus.
  Spill(keys, "A\r\rxE\rE\rE\r");
  const std::vector<std::string> acct = {ACCT_BINARY_PATH, "start",  session,
                                         "INVALUE",        "--keys", keys};
  unlink(printer_file.c_str());
  if (RunProcess(acct) != 0 || Slurp(printer_file).empty()) {
    state.SkipWithError("the valuation was not printed");
    return;
  }
  const std::vector<std::string> floor = {
      VALUATION_FLOOR_PATH, stock_file, movement_file, printer_file,
      std::to_string(Slurp(printer_file).size())};
  unlink(printer_file.c_str());
  state.counters["peak_mb"] = PeakMegabytes(scratch.Path(), acct);
  unlink(printer_file.c_str());
  state.counters["floor_peak_mb"] = PeakMegabytes(scratch.Path(), floor);
  SideBySide timing;
  for (auto _ : state) {
    unlink(printer_file.c_str());
    timing.AddProgram(state, SideBySide::Seconds([&] { RunProcess(acct); }));
    unlink(printer_file.c_str());
    timing.AddFloor("floor", SideBySide::Seconds([&] { RunProcess(floor); }));
  }
  timing.Report(state);
}
BENCHMARK(BM_ValuationOfAFullStockFile)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace books::bench
