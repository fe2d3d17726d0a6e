// The parts explosion of an assembly of 5 levels and 1 000 lines, beside
// its floor in the same run: the program's path reads the parts file's
// bytes into lines, indexes the structures, explodes the assembly for a
// quantity at every level and rolls up its cost; the floor reads the same
// bytes into lines and touches each line once, which is the least any
// explosion of the file must do.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "bench/side_by_side.h"
#include "stock/parts_explosion.h"
#include "stock/parts_file.h"

namespace books::bench {
namespace {

// A tree: the top assembly A2 takes four of level B, each of those four of
// level C, and so on down to level E, whose lines take parts of level F
// until the file holds 1 000 lines (4 + 16 + 64 + 256 + 660).
std::string TreeFile() {
  std::vector<PartsLine> lines;
  std::vector<PartsItem> level = {{"A", 2}};
  const std::string codes = "BCDEF";
  for (std::size_t depth = 0; depth < codes.size(); ++depth) {
    std::vector<PartsItem> next;
    int sequence = 2;
    for (const PartsItem& assembly : level)
      for (int k = 0; k < 4 && lines.size() < 1000; ++k) {
        const PartsItem component{std::string(1, codes[depth]), sequence++};
        lines.push_back({assembly, component, 1.5 + k, "STEP"});
        next.push_back(component);
      }
    level = next;
  }
  std::string bytes;
  auto add = [&](const std::vector<std::uint8_t>& record) {
    bytes.append(record.begin(), record.end());
  };
  add(EncodePartsControl(static_cast<long>(lines.size())));
  for (const PartsLine& line : lines) add(EncodePartsLine(line));
  return bytes;
}

void BM_ExplodeFiveLevelsOfAThousandLines(benchmark::State& state) {
  const std::string bytes = TreeFile();
  SideBySide runs;
  std::size_t exploded = 0;
  for (auto _ : state) {
    runs.AddProgram(
        state, SideBySide::Seconds([&] {
          auto lines = DecodePartsFile(bytes, "PARTS");
          const PartsStructures structures(std::move(lines.value()));
          const auto explosion = Explode(structures, {"A", 2}, 3);
          const auto cost = RolledUpCost(structures, {"A", 2},
                                         [](const PartsItem&) { return 0.25; });
          exploded = explosion.value().size();
          benchmark::DoNotOptimize(cost.value());
        }));
    runs.AddFloor("decode_and_touch", SideBySide::Seconds([&] {
                    const auto lines = DecodePartsFile(bytes, "PARTS");
                    double sum = 0;
                    for (const PartsLine& line : lines.value())
                      sum += line.quantity;
                    benchmark::DoNotOptimize(sum);
                  }));
  }
  if (exploded != 1000) state.SkipWithError("the explosion lost lines");
  runs.Report(state);
}
BENCHMARK(BM_ExplodeFiveLevelsOfAThousandLines)->UseManualTime();

}  // namespace
}  // namespace books::bench
