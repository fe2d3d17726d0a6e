// The parts file is read whole by the parts programs and `acct check`: a
// damaged file must be refused or read, never fault or run without end; a
// line read back must be written as the same line again; and the
// structures it holds must be exploded, costed and checked for cycles
// without fault, however they are tangled.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "stock/parts_explosion.h"
#include "stock/parts_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const books::Outcome<std::vector<books::PartsLine>> read =
      books::DecodePartsFile(bytes, "PARTS");
  const std::size_t length = books::kPartsRecordLength;
  for (std::size_t at = length; at + length <= size; at += length) {
    const std::vector<std::uint8_t> record(data + at, data + at + length);
    const books::Outcome<books::PartsLine> line =
        books::DecodePartsLine(record);
    if (!line.ok()) continue;
    const std::vector<std::uint8_t> again =
        books::EncodePartsLine(line.value());
    const books::Outcome<books::PartsLine> back = books::DecodePartsLine(again);
    if (!back.ok() || !(back.value() == line.value())) std::abort();
  }
  if (!read.ok()) return 0;
  const books::PartsStructures structures(read.value());
  const bool acyclic = structures.CheckAllAcyclic().ok();
  const std::vector<books::PartsItem> assemblies = structures.Assemblies();
  for (const books::PartsItem& assembly : assemblies) {
    const books::Outcome<void> sound =
        structures.CheckNoCycle(assembly, structures.LinesOf(assembly));
    if (acyclic && !sound.ok()) std::abort();
    const books::Outcome<double> cost = books::RolledUpCost(
        structures, assembly, [](const books::PartsItem&) { return 1.0; });
    if (acyclic != cost.ok() && acyclic) std::abort();
  }
  if (!assemblies.empty()) {
    const books::Outcome<std::vector<books::ExplodedLine>> exploded =
        books::Explode(structures, assemblies.front(), 2);
    if (exploded.ok() && exploded.value().size() > books::kMostExplodedLines)
      std::abort();
  }
  return 0;
}
