/*
 * Walks parts structures down from an assembly or up from a component, multiplying quantities,
 * adding up costs and refusing structures that loop. PartsStructures groups the lines by assembly,
 * and the downward walks fetch each level from it through LinesOf; the upward walk scans the plain
 * list of lines instead. Exploder, CostRollUp and UseWalk keep the way from the start to the
 * current item in a path and look for the next item in it. A refusal leaves that path unfinished,
 * so a walker is made for one call and dropped.
 */
#include "stock/parts_explosion.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace books {

namespace {

std::string PathText(const std::vector<PartsItem>& path) {
  std::string text;
  for (const PartsItem& item : path) {
    if (!text.empty()) text += " > ";
    text += item.Code();
  }
  return text;
}

RefusalReason Contains(const std::vector<PartsItem>& path) {
  return RefusedWith(path.front().Code() +
                     " would contain itself: " + PathText(path));
}

// A walk of the structures that finds a way back to where it started.
class CycleWalk {
 public:
  using LinesOf =
      std::function<const std::vector<PartsLine>&(const PartsItem&)>;
  explicit CycleWalk(LinesOf lines_of) : lines_of_(std::move(lines_of)) {}

  // True when a way from `from` leads to `target`; `path` then holds it,
  // `from` first and `target` last.
  bool Reaches(const PartsItem& from, const PartsItem& target,
               std::vector<PartsItem>& path) {
    path.push_back(from);
    for (const PartsLine& line : lines_of_(from)) {
      if (line.component == target) {
        path.push_back(target);
        return true;
      }
      // A component already walked leads nowhere near the target.
      if (!walked_.insert(line.component).second) continue;
      if (Reaches(line.component, target, path)) return true;
    }
    path.pop_back();
    return false;
  }

 private:
  LinesOf lines_of_;
  // Shared by the whole recursion and never emptied, so each component is entered at most once.
  // This also ends loops that miss the target: in A2 > B3 > C4 > B3, asked about A2, the second B3
  // is skipped and no way is found.
  std::set<PartsItem> walked_;
};

const std::vector<PartsLine>& NoLines() {
  // Static, because LinesOf hands out a reference that has to outlive the call.
  static const std::vector<PartsLine> none;
  return none;
}

class Exploder {
 public:
  Exploder(const PartsStructures& structures, std::vector<ExplodedLine>& lines)
      : structures_(structures), lines_(lines) {}

  Outcome<void> Walk(const PartsItem& assembly, double quantity, int level) {
    path_.push_back(assembly);
    for (const PartsLine& line : structures_.LinesOf(assembly)) {
      if (std::find(path_.begin(), path_.end(), line.component) !=
          path_.end()) {
        // Only the part of the path that loops is named: with A2 > B3 > C4 under way and C4 asking
        // for B3, the refusal reads B3 > C4 > B3 and leaves out A2.
        std::vector<PartsItem> cycle(
            std::find(path_.begin(), path_.end(), line.component), path_.end());
        cycle.push_back(line.component);
        return Contains(cycle);
      }
      if (lines_.size() >= kMostExplodedLines)
        return RefusedWith("The explosion of " + path_.front().Code() +
                           " runs to more than " +
                           std::to_string(kMostExplodedLines) + " lines");
      const std::vector<PartsLine>& below_lines =
          structures_.LinesOf(line.component);
      const bool is_assembly = !below_lines.empty();
      const double required = quantity * line.quantity;
      // Stored before going down, so that a line stands directly ahead of its own structure.
      // Building 10 A2 that take 2 B3 each, with 3 C4 in a B3, gives 20 for B3 at level 1 and 60
      // for C4 at level 2.
      lines_.push_back(
          {level, line.component, line.quantity, required, is_assembly});
      if (is_assembly) {
        Outcome<void> below = Walk(line.component, required, level + 1);
        if (!below.ok()) return below;
      }
    }
    // The path holds only the ancestors, so the same component may appear on two branches without
    // counting as a loop.
    path_.pop_back();
    return {};
  }

 private:
  const PartsStructures& structures_;
  std::vector<ExplodedLine>& lines_;
  std::vector<PartsItem> path_;
};

class CostRollUp {
 public:
  CostRollUp(const PartsStructures& structures, const PartCost& part_cost)
      : structures_(structures), part_cost_(part_cost) {}

  Outcome<double> Cost(const PartsItem& item) {
    const std::vector<PartsLine>& lines = structures_.LinesOf(item);
    if (lines.empty()) return part_cost_(item);
    if (const auto known = costs_.find(item); known != costs_.end())
      return known->second;
    if (std::find(path_.begin(), path_.end(), item) != path_.end()) {
      std::vector<PartsItem> cycle(std::find(path_.begin(), path_.end(), item),
                                   path_.end());
      cycle.push_back(item);
      return Contains(cycle);
    }
    path_.push_back(item);
    double total = 0;
    for (const PartsLine& line : lines) {
      const Outcome<double> each = Cost(line.component);
      if (!each.ok()) return each;
      total += line.quantity * each.value();
    }
    path_.pop_back();
    // Kept only when the whole sum is done, so an assembly still being added up is not found here
    // and the path test catches it. A shared sub-assembly is thereby added up once, while a part
    // without lines is priced by part_cost_ at each use.
    costs_[item] = total;
    return total;
  }

 private:
  const PartsStructures& structures_;
  const PartCost& part_cost_;
  std::map<PartsItem, double> costs_;
  std::vector<PartsItem> path_;
};

}  // namespace

PartsStructures::PartsStructures(const std::vector<PartsLine>& lines)
    : line_count_(lines.size()) {
  // The lines of one assembly lie together in the file: one look-up for
  // each run of them.
  std::vector<PartsLine>* run = nullptr;
  const PartsItem* run_of = nullptr;
  for (const PartsLine& line : lines) {
    if (run_of == nullptr || line.assembly != *run_of) {
      // The pointer stays good while other assemblies are added, as a std::map does not move its
      // entries. Lines of one assembly that lie apart still land in the same vector, in file
      // order.
      run = &by_assembly_[line.assembly];
      run_of = &line.assembly;
    }
    run->push_back(line);
  }
}

PartsStructures::PartsStructures(std::vector<PartsLine>&& lines)
    : line_count_(lines.size()) {
  std::vector<PartsLine>* run = nullptr;
  for (PartsLine& line : lines) {
    // Compared with the stored first line and not with the previous input line, whose contents
    // have been moved away.
    if (run == nullptr || line.assembly != run->front().assembly)
      run = &by_assembly_[line.assembly];
    run->push_back(std::move(line));
  }
}

const std::vector<PartsLine>& PartsStructures::LinesOf(
    const PartsItem& assembly) const {
  const auto found = by_assembly_.find(assembly);
  return found == by_assembly_.end() ? NoLines() : found->second;
}

std::vector<PartsItem> PartsStructures::Assemblies() const {
  std::vector<PartsItem> assemblies;
  for (const auto& [assembly, lines] : by_assembly_)
    assemblies.push_back(assembly);
  return assemblies;
}

Outcome<void> PartsStructures::CheckNoCycle(
    const PartsItem& assembly, const std::vector<PartsLine>& lines) const {
  // The proposed lines stand in for the stored ones of this assembly alone, so a change can be
  // tested before it is made. The return type must be spelled out as a reference, or the lambda
  // would return a copy.
  CycleWalk walk([&](const PartsItem& item) -> const std::vector<PartsLine>& {
    return item == assembly ? lines : LinesOf(item);
  });
  std::vector<PartsItem> path;
  if (walk.Reaches(assembly, assembly, path)) return Contains(path);
  return {};
}

Outcome<void> PartsStructures::CheckAllAcyclic() const {
  for (const auto& [assembly, lines] : by_assembly_) {
    const Outcome<void> sound = CheckNoCycle(assembly, lines);
    if (!sound.ok()) return sound;
  }
  return {};
}

Outcome<std::vector<ExplodedLine>> Explode(const PartsStructures& structures,
                                           const PartsItem& assembly,
                                           double quantity) {
  std::vector<ExplodedLine> lines;
  lines.reserve(structures.LineCount());
  Exploder exploder(structures, lines);
  const Outcome<void> walked = exploder.Walk(assembly, quantity, 1);
  if (!walked.ok()) return RefusedWith(walked.reason());
  return lines;
}

Outcome<double> RolledUpCost(const PartsStructures& structures,
                             const PartsItem& item, const PartCost& part_cost) {
  CostRollUp roll_up(structures, part_cost);
  return roll_up.Cost(item);
}

std::vector<PartsLine> WhereUsed(const std::vector<PartsLine>& lines,
                                 const PartsItem& component) {
  std::vector<PartsLine> uses;
  for (const PartsLine& line : lines)
    if (line.component == component) uses.push_back(line);
  return uses;
}

namespace {

class UseWalk {
 public:
  UseWalk(const std::vector<PartsLine>& lines, std::vector<UseLine>& uses)
      : lines_(lines), uses_(uses) {}

  Outcome<void> Walk(const PartsItem& component, double per, int level) {
    path_.push_back(component);
    for (const PartsLine& line : lines_) {
      if (line.component != component) continue;
      if (std::find(path_.begin(), path_.end(), line.assembly) != path_.end()) {
        std::vector<PartsItem> cycle(
            std::find(path_.begin(), path_.end(), line.assembly), path_.end());
        cycle.push_back(line.assembly);
        // The path climbs from component to assembly, while the refusal reads from container to
        // content. Climbing C4, B3, A2 and back to C4 is reported as C4 > A2 > B3 > C4.
        std::reverse(cycle.begin(), cycle.end());
        return Contains(cycle);
      }
      if (uses_.size() >= kMostExplodedLines)
        return RefusedWith("The uses of " + path_.front().Code() +
                           " run to more than " +
                           std::to_string(kMostExplodedLines) + " lines");
      // How much of the starting component one of this assembly takes: 2 C4 in a B3 and 3 B3 in an
      // A2 make 6. An assembly reached by two ways gets a line for each, not one sum.
      const double each = per * line.quantity;
      uses_.push_back({level, line.assembly, each});
      Outcome<void> above = Walk(line.assembly, each, level + 1);
      if (!above.ok()) return above;
    }
    path_.pop_back();
    return {};
  }

 private:
  const std::vector<PartsLine>& lines_;
  std::vector<UseLine>& uses_;
  std::vector<PartsItem> path_;
};

}  // namespace

Outcome<std::vector<UseLine>> WhereUsedAllLevels(
    const std::vector<PartsLine>& lines, const PartsItem& component) {
  std::vector<UseLine> uses;
  UseWalk walk(lines, uses);
  const Outcome<void> walked = walk.Walk(component, 1, 1);
  if (!walked.ok()) return RefusedWith(walked.reason());
  return uses;
}

std::vector<TakenItem> ItemsTaken(const PartsStructures& structures,
                                  const PartsItem& assembly, double quantity) {
  std::vector<TakenItem> taken;
  // Direct lines only: a sub-assembly is taken as an item in its own right and not broken down.
  for (const PartsLine& line : structures.LinesOf(assembly)) {
    auto same = std::find_if(taken.begin(), taken.end(), [&](const auto& t) {
      return t.item == line.component;
    });
    if (same == taken.end())
      taken.push_back({line.component, quantity * line.quantity});
    else
      same->quantity += quantity * line.quantity;
  }
  return taken;
}

long BuildableFrom(const PartsStructures& structures, const PartsItem& assembly,
                   const std::function<double(const PartsItem&)>& on_hand) {
  const std::vector<TakenItem> taken = ItemsTaken(structures, assembly, 1);
  if (taken.empty()) return 0;
  double most = std::numeric_limits<double>::max();
  // The scarcest item sets the number. The small allowance matters where a division falls just
  // short: 0.3 / 0.1 gives 2.9999999999999996 in binary, which would be rounded down to 2 instead
  // of 3.
  for (const TakenItem& t : taken) {
    const double stock = on_hand(t.item);
    if (!(stock > 0)) return 0;
    // Quantities are typed to the hundredth: a little is allowed for the
    // binary fractions.
    most = std::min(most, std::floor(stock / t.quantity + 1e-9));
  }
  // Capped before the cast, since converting a double too large for a long is undefined; the cap
  // fits a 32-bit long too.
  return most > 1e9 ? 1000000000L : static_cast<long>(most);
}

}  // namespace books
