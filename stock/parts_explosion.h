// The structures of the parts file worked through: an assembly's lines at
// every level with the quantities multiplied through, the cost of one
// assembly rolled up from its parts, where a component is used, and the
// refusal of a structure that would contain itself.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/outcome.h"
#include "stock/parts_file.h"

namespace books {

// An explosion is cut off beyond this many lines: a structure whose
// assemblies share their sub-assemblies many times over would otherwise
// run without end on the screen and on paper.
inline constexpr std::size_t kMostExplodedLines = 100000;

class PartsStructures {
 public:
  PartsStructures() = default;
  explicit PartsStructures(const std::vector<PartsLine>& lines);
  // The same, taking the lines over rather than copying them.
  explicit PartsStructures(std::vector<PartsLine>&& lines);

  // The lines of `assembly` in file order; none for a bought-in part.
  const std::vector<PartsLine>& LinesOf(const PartsItem& assembly) const;
  bool IsAssembly(const PartsItem& item) const {
    return by_assembly_.count(item) != 0;
  }
  // How many lines the structures hold, all assemblies together.
  std::size_t LineCount() const { return line_count_; }
  // Every assembly, in item order.
  std::vector<PartsItem> Assemblies() const;

  // Refuses the structure `lines` for `assembly` when through any of them
  // the assembly would contain itself, naming the path: "A2 would contain
  // itself: A2 > B3 > C4 > A2". The other assemblies are as they are now.
  Outcome<void> CheckNoCycle(const PartsItem& assembly,
                             const std::vector<PartsLine>& lines) const;
  // The first assembly of the file that contains itself, as the same
  // words; none when every structure is sound.
  Outcome<void> CheckAllAcyclic() const;

 private:
  std::map<PartsItem, std::vector<PartsLine>> by_assembly_;
  std::size_t line_count_ = 0;
};

struct ExplodedLine {
  int level = 1;  // 1: a line of the assembly itself
  PartsItem component;
  double per_assembly = 0;   // as the line asks, per one of its assembly
  double required = 0;       // multiplied through for the quantity built
  bool is_assembly = false;  // it has lines of its own, which follow it
};

// Every line under `assembly` for a build of `quantity`, each followed by
// the lines of its own structure one level deeper. Refused when a
// structure contains itself or the explosion passes kMostExplodedLines.
Outcome<std::vector<ExplodedLine>> Explode(const PartsStructures& structures,
                                           const PartsItem& assembly,
                                           double quantity);

// What one unit of a part costs (a part without lines of its own).
using PartCost = std::function<double(const PartsItem&)>;

// The cost of one `item`: its own for a part; for an assembly the sum of
// its lines' quantities at the cost of one of each component, itself
// rolled up. Refused as Explode refuses.
Outcome<double> RolledUpCost(const PartsStructures& structures,
                             const PartsItem& item, const PartCost& part_cost);

// The assemblies whose lines name `component`, with the quantity per
// assembly, in file order.
std::vector<PartsLine> WhereUsed(const std::vector<PartsLine>& lines,
                                 const PartsItem& component);

// Every assembly that takes `component` at any level: each assembly whose
// lines name it, followed one level up by the assemblies that take that
// one; `per_assembly` is how much of the component one of the assembly
// takes, multiplied through. Refused as Explode refuses.
struct UseLine {
  int level = 1;  // 1: a line names the component itself
  PartsItem assembly;
  double per_assembly = 0;
};
Outcome<std::vector<UseLine>> WhereUsedAllLevels(
    const std::vector<PartsLine>& lines, const PartsItem& component);

// Each item the lines of `assembly` take, with the quantity a build of
// `quantity` takes of it (an item on two lines is taken once, for both),
// in the order of their first lines.
struct TakenItem {
  PartsItem item;
  double quantity = 0;
};
std::vector<TakenItem> ItemsTaken(const PartsStructures& structures,
                                  const PartsItem& assembly, double quantity);

// How many whole assemblies the stock of their direct components allows,
// `on_hand` giving each item's stock; 0 for an assembly without lines.
long BuildableFrom(const PartsStructures& structures, const PartsItem& assembly,
                   const std::function<double(const PartsItem&)>& on_hand);

}  // namespace books
