// A job timed beside its floor in the same benchmark run: each iteration
// runs the program's path and then the floor, on the same fixture restored
// before each, and the run reports both and their ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <utility>

namespace books::bench {

class SideBySide {
 public:
  // Runs `job` and returns its time in seconds.
  template <typename Job>
  static double Seconds(Job&& job) {
    const auto start = std::chrono::steady_clock::now();
    std::forward<Job>(job)();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() -
                                         start)
        .count();
  }
  void AddProgram(benchmark::State& state, double seconds) {
    state.SetIterationTime(seconds);
    program_ += seconds;
  }
  void AddFloor(const std::string& name, double seconds) {
    for (auto& [floor_name, total] : floors_)
      if (floor_name == name) {
        total += seconds;
        return;
      }
    floors_.emplace_back(name, seconds);
  }
  // Per floor: its mean time in milliseconds and how many times slower
  // than it the program's path is.
  void Report(benchmark::State& state) const {
    const double runs = static_cast<double>(state.iterations());
    if (runs == 0) return;
    state.counters["program_ms"] = 1000 * program_ / runs;
    for (const auto& [name, total] : floors_) {
      state.counters[name + "_ms"] = 1000 * total / runs;
      state.counters["x_" + name] = program_ / total;
    }
  }

 private:
  double program_ = 0;
  std::vector<std::pair<std::string, double>> floors_;
};

}  // namespace books::bench
