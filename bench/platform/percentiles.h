// Per-iteration times of a benchmark and their median and 99th percentile.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace qd::bench {

class Samples {
 public:
  explicit Samples(size_t reserve) { us_.reserve(reserve); }
  void Add(std::chrono::steady_clock::duration d) {
    us_.push_back(std::chrono::duration<double, std::micro>(d).count());
  }
  // The q-quantile (0..1) in microseconds.
  double Quantile(double q) {
    if (us_.empty()) return 0;
    std::sort(us_.begin(), us_.end());
    const auto i = static_cast<size_t>(q * static_cast<double>(us_.size() - 1) + 0.5);
    return us_[std::min(i, us_.size() - 1)];
  }
  // Median and 99th percentile as counters of the benchmark.
  void Report(benchmark::State& state) {
    state.counters["p50_us"] = Quantile(0.5);
    state.counters["p99_us"] = Quantile(0.99);
    state.counters["max_us"] = Quantile(1.0);
  }

 private:
  std::vector<double> us_;
};

}  // namespace qd::bench
