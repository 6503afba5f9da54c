// Step pacing of a whole demo on the real step timer: wall time against the sum of the step
// periods, each step's overshoot of its period, and the processor time the ride takes.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>

#include "platform/step_timer.h"
#include "tests/ride/title_fixture.h"

namespace qd::testing {
namespace {

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The fake's drawing and sound, paced by the real step timer and read by the real clock.
class PacedPlatform : public FakePlatform {
 public:
  PacedPlatform() : originNs_(MonotonicNs()) {}

  void SetTimeKeeper(int32_t ms) override {
    timer_.Start(ms);
    periodStartNs_ = MonotonicNs();
    periodMs_ = ms;
  }
  void WaitTimeElapsed() override {
    timer_.Wait();
    const int64_t now = MonotonicNs();
    const double overshootMs = (now - (periodStartNs_ + periodMs_ * 1'000'000LL)) / 1e6;
    if (measuring) {
      steps += 1;
      periodSumMs += periodMs_;
      overshootSumMs += overshootMs;
      worstOvershootMs = std::max(worstOvershootMs, overshootMs);
    }
    periodStartNs_ = now;  // the next period starts where this wait ended
  }
  double Clock() override { return static_cast<double>(MonotonicNs() - originNs_) / 1e9; }

  bool measuring = false;
  int steps = 0;
  double periodSumMs = 0;
  double overshootSumMs = 0;
  double worstOvershootMs = 0;

 private:
  StepTimer timer_;
  int64_t originNs_;
  int64_t periodStartNs_ = 0;
  int32_t periodMs_ = 0;
};

// A started game on the paced platform, idle on its title screen.
struct PacedGame {
  explicit PacedGame(int speedClass) : game(speedClass, fake) {}
  PacedPlatform fake;
  TitleGameOn game;
};

void BM_DemoPacing(benchmark::State& state) {
  const int speedClass = static_cast<int>(state.range(0));
  for (auto _ : state) {
    PacedGame paced(speedClass);
    PacedPlatform& fake = paced.fake;
    fake.logCalls = false;
    fake.measuring = true;
    const double cpu0 = CpuSeconds();
    const int64_t wall0 = MonotonicNs();
    Form_MouseDown(paced.game.c, kButtonLeft, 0, 400, 500);  // DEMO
    const double wallMs = (MonotonicNs() - wall0) / 1e6;
    const double cpuMs = (CpuSeconds() - cpu0) * 1000;
    state.SetIterationTime(wallMs / 1000);
    state.counters["steps"] = fake.steps;
    state.counters["periods_ms"] = fake.periodSumMs;
    state.counters["wall_ms"] = wallMs;
    state.counters["drift_pct"] = (wallMs - fake.periodSumMs) / fake.periodSumMs * 100;
    state.counters["overshoot_mean_ms"] = fake.overshootSumMs / fake.steps;
    state.counters["overshoot_worst_ms"] = fake.worstOvershootMs;
    state.counters["cpu_pct"] = cpuMs / wallMs * 100;
  }
}

// Class 1 has the longest step periods (70..100 ms), class 7 the shortest (10..220 ms).
BENCHMARK(BM_DemoPacing)
    ->Arg(1)
    ->Arg(7)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qd::testing

BENCHMARK_MAIN();
