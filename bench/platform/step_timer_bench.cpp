// The step timer over 200 steps of each of the game's periods: how late each step ends, and
// how much processor time a wait costs.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <vector>

#include "platform/step_timer.h"

namespace qd::bench {
namespace {

int64_t ThreadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

void BM_StepTimer(benchmark::State& state) {
  const auto period = static_cast<int32_t>(state.range(0));
  constexpr int kSteps = 200;
  StepTimer timer;
  std::vector<double> overshootUs;
  overshootUs.reserve(kSteps);
  double shortestMs = 1e9;
  int64_t cpuNs = 0;
  for (auto _ : state) {
    // A step runs from one wait's return to the next (a Start right after a wait continues
    // from its return).
    int64_t start = MonotonicNs();
    for (int step = 0; step < kSteps; ++step) {
      timer.Start(period);
      const int64_t cpu0 = ThreadCpuNs();
      timer.Wait();
      cpuNs += ThreadCpuNs() - cpu0;
      const int64_t end = MonotonicNs();
      const int64_t length = end - start;
      start = end;
      shortestMs = std::min(shortestMs, static_cast<double>(length) / 1e6);
      overshootUs.push_back(static_cast<double>(length - int64_t{period} * 1'000'000) / 1e3);
    }
  }
  std::sort(overshootUs.begin(), overshootUs.end());
  double sum = 0;
  for (double v : overshootUs) sum += v;
  const size_t n = overshootUs.size();
  state.counters["shortest_step_ms"] = shortestMs;
  state.counters["mean_over_us"] = sum / static_cast<double>(n);
  state.counters["p99_over_us"] = overshootUs[std::min(n - 1, n * 99 / 100)];
  state.counters["max_over_us"] = overshootUs.back();
  state.counters["cpu_per_wait_us"] = static_cast<double>(cpuNs) / 1e3 / static_cast<double>(n);
  state.counters["margin_us"] = static_cast<double>(timer.MarginNs()) / 1e3;
}
BENCHMARK(BM_StepTimer)
    ->Arg(10)
    ->Arg(45)
    ->Arg(70)
    ->Arg(160)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qd::bench

BENCHMARK_MAIN();
