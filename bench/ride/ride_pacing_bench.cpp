// Step pacing of a whole demo, of a player ride racing a ghost and of a replay, on the real step
// timer:
// wall time against the sum of the step periods, each step's overshoot of its period, the steps
// whose work overran their period, and the processor time the ride takes. With QD_PACING_DISPLAY=1
// (run under xvfb-run or on a desktop) every frame is also drawn and presented by the SDL platform,
// so the figures are those of the game on that display.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "platform/sdl/sdl_platform.h"
#include "platform/step_timer.h"
#include "ride/ghost.h"
#include "ride/replay.h"
#include "tests/ride/ride_recorder.h"
#include "tests/ride/ride_scripts.h"
#include "tests/ride/title_fixture.h"

namespace qd::testing {
namespace {

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The fake's sound and host, paced by the real step timer and read by the real clock; the
// drawing goes to a real display when one is given.
class PacedPlatform : public FakePlatform {
 public:
  explicit PacedPlatform(SdlPlatform* display) : display_(display), originNs_(MonotonicNs()) {}

  int32_t ddInit(int32_t window, int32_t width, int32_t height, int32_t flags) override {
    return display_ ? display_->ddInit(window, width, height, flags)
                    : FakePlatform::ddInit(window, width, height, flags);
  }
  void ddQuit() override { display_ ? display_->ddQuit() : FakePlatform::ddQuit(); }
  int32_t ddCreatePalette(const PaletteEntry (&entries)[256]) override {
    return display_ ? display_->ddCreatePalette(entries) : FakePlatform::ddCreatePalette(entries);
  }
  void ddSetPalette(int32_t surface, int32_t palette) override {
    display_ ? display_->ddSetPalette(surface, palette)
             : FakePlatform::ddSetPalette(surface, palette);
  }
  int32_t ddCreateSurfaceFromBitmap(const Bitmap& bitmap) override {
    return display_ ? display_->ddCreateSurfaceFromBitmap(bitmap)
                    : FakePlatform::ddCreateSurfaceFromBitmap(bitmap);
  }
  int32_t ddCreateSurface(int32_t width, int32_t height) override {
    return display_ ? display_->ddCreateSurface(width, height)
                    : FakePlatform::ddCreateSurface(width, height);
  }
  int32_t ddColor(int32_t rgb) override {
    return display_ ? display_->ddColor(rgb) : FakePlatform::ddColor(rgb);
  }
  void ddClear(int32_t surface, int32_t color) override {
    display_ ? display_->ddClear(surface, color) : FakePlatform::ddClear(surface, color);
  }
  void ddBltFast(int32_t dest, int32_t x, int32_t y, int32_t w, int32_t h, int32_t src,
                 int32_t srcX, int32_t srcY, bool transparent) override {
    display_ ? display_->ddBltFast(dest, x, y, w, h, src, srcX, srcY, transparent)
             : FakePlatform::ddBltFast(dest, x, y, w, h, src, srcX, srcY, transparent);
  }
  void ddBitBlt(int32_t dest, int32_t x, int32_t y, int32_t w, int32_t h, int32_t src, int32_t srcX,
                int32_t srcY, bool transparent) override {
    display_ ? display_->ddBitBlt(dest, x, y, w, h, src, srcX, srcY, transparent)
             : FakePlatform::ddBitBlt(dest, x, y, w, h, src, srcX, srcY, transparent);
  }
  void ddStretchBlt(int32_t dest, int32_t x, int32_t y, int32_t w, int32_t h, int32_t src,
                    int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH,
                    bool transparent) override {
    display_
        ? display_->ddStretchBlt(dest, x, y, w, h, src, srcX, srcY, srcW, srcH, transparent)
        : FakePlatform::ddStretchBlt(dest, x, y, w, h, src, srcX, srcY, srcW, srcH, transparent);
  }
  void ddFlip() override {
    if (display_) {
      display_->ddFlip();
      display_->PumpEvents();  // the window system's own events, as the game's pump does
    } else {
      FakePlatform::ddFlip();
    }
  }

  void SetTimeKeeper(int32_t ms) override {
    timer_.Start(ms);
    periodStartNs_ = MonotonicNs();
    periodMs_ = ms;
    if (onStepStart) onStepStart();
  }
  void WaitTimeElapsed() override {
    const int64_t workEnd = MonotonicNs();
    timer_.Wait();
    const int64_t now = MonotonicNs();
    const int64_t periodNs = periodMs_ * 1'000'000LL;
    const double overshootMs = (now - (periodStartNs_ + periodNs)) / 1e6;
    if (measuring) {
      steps += 1;
      periodSumMs += periodMs_;
      overshootSumMs += overshootMs;
      worstOvershootMs = std::max(worstOvershootMs, overshootMs);
      // The step's drawing, presenting and pumping took longer than its period.
      if (workEnd - periodStartNs_ > periodNs) overruns += 1;
    }
    periodStartNs_ = now;  // the next period starts where this wait ended
  }
  double Clock() override { return static_cast<double>(MonotonicNs() - originNs_) / 1e9; }

  // Runs as each step's period starts.
  std::function<void()> onStepStart;
  bool measuring = false;
  int steps = 0;
  int overruns = 0;
  double periodSumMs = 0;
  double overshootSumMs = 0;
  double worstOvershootMs = 0;

 private:
  SdlPlatform* display_;
  StepTimer timer_;
  int64_t originNs_;
  int64_t periodStartNs_ = 0;
  int32_t periodMs_ = 0;
};

// The SDL platform when QD_PACING_DISPLAY=1 asks for it, else none.
std::unique_ptr<SdlPlatform> DisplayIfAsked(benchmark::State& state) {
  const char* asked = std::getenv("QD_PACING_DISPLAY");
  if (!asked || std::strcmp(asked, "1") != 0) return nullptr;
  std::string error;
  std::unique_ptr<SdlPlatform> display = SdlPlatform::Create(error);
  if (!display) state.SkipWithError(error.c_str());
  return display;
}

// A started game on the paced platform, idle on its title screen.
struct PacedGame {
  PacedGame(int speedClass, SdlPlatform* display, bool withGhost = false)
      : fake(display), game(speedClass, fake, withGhost) {}
  PacedPlatform fake;
  TitleGameOn game;
};

void ReportPacing(benchmark::State& state, PacedPlatform& fake, double wallMs, double cpuMs) {
  state.SetIterationTime(wallMs / 1000);
  state.counters["steps"] = fake.steps;
  state.counters["overruns"] = fake.overruns;
  state.counters["periods_ms"] = fake.periodSumMs;
  state.counters["wall_ms"] = wallMs;
  state.counters["drift_pct"] = (wallMs - fake.periodSumMs) / fake.periodSumMs * 100;
  state.counters["overshoot_mean_ms"] = fake.overshootSumMs / fake.steps;
  state.counters["overshoot_worst_ms"] = fake.worstOvershootMs;
  state.counters["cpu_pct"] = cpuMs / wallMs * 100;
}

void LabelDisplay(benchmark::State& state, SdlPlatform* display) {
  if (!display) return;
  const ScreenSize desktop = display->DesktopSize();
  state.SetLabel(display->Window().RendererName() + " " + std::to_string(desktop.width) + "x" +
                 std::to_string(desktop.height));
}

void BM_DemoPacing(benchmark::State& state) {
  const int speedClass = static_cast<int>(state.range(0));
  std::unique_ptr<SdlPlatform> display = DisplayIfAsked(state);
  for (auto _ : state) {
    PacedGame paced(speedClass, display.get());
    PacedPlatform& fake = paced.fake;
    fake.logCalls = false;
    fake.measuring = true;
    const double cpu0 = CpuSeconds();
    const int64_t wall0 = MonotonicNs();
    Form_MouseDown(paced.game.c, kButtonLeft, 0, 400, 500);  // DEMO
    ReportPacing(state, fake, (MonotonicNs() - wall0) / 1e6, (CpuSeconds() - cpu0) * 1000);
  }
  LabelDisplay(state, display.get());
}

// The demo's course played by hand, from the ready screen.
void RideTheCourse(TitleGameOn& game) {
  Form_MouseDown(game.c, kButtonLeft, 0, 200, 500);  // PLAY
  RideRecorder rec(game, SpeedScript(kRoundTrip));
  Form_MouseDown(game.c, kButtonLeft, 0, 400, 300);
}

// A player ride racing the ghost of the same course ridden once before (unmeasured).
void BM_PlayerRideWithGhostPacing(benchmark::State& state) {
  const int speedClass = static_cast<int>(state.range(0));
  std::unique_ptr<SdlPlatform> display = DisplayIfAsked(state);
  for (auto _ : state) {
    PacedGame paced(speedClass, display.get(), true);
    PacedPlatform& fake = paced.fake;
    fake.logCalls = false;
    RideTheCourse(paced.game);
    if (!paced.game.ghost->haveBest) state.SkipWithError("the first ride set no ghost");
    fake.measuring = true;
    const double cpu0 = CpuSeconds();
    const int64_t wall0 = MonotonicNs();
    RideTheCourse(paced.game);
    ReportPacing(state, fake, (MonotonicNs() - wall0) / 1e6, (CpuSeconds() - cpu0) * 1000);
  }
  LabelDisplay(state, display.get());
}

// The replay of a best ride over the course (ridden first, unmeasured): its length from the
// ride's first cue to its fanfare against the ride's own, and the moment it passes the place
// where the round trip was timed against the recorded total.
void BM_ReplayPacing(benchmark::State& state) {
  const int speedClass = static_cast<int>(state.range(0));
  std::unique_ptr<SdlPlatform> display = DisplayIfAsked(state);
  for (auto _ : state) {
    PacedGame paced(speedClass, display.get(), true);
    PacedPlatform& fake = paced.fake;
    TitleGameOn& game = paced.game;
    fake.logCalls = false;
    int64_t cueNs = -1, bravoNs = -1, timedNs = -1;
    fake.onSoundCall = [&](const std::string& call) {
      if (call == "dsPlay SndCue" && cueNs < 0) cueNs = MonotonicNs();
      if (call == "dsPlay SndBravo" && bravoNs < 0) bravoNs = MonotonicNs();
    };
    RideTheCourse(game);
    const double rideMs = (bravoNs - cueNs) / 1e6;
    if (!ReplayOffered(game.c)) state.SkipWithError("the ride left nothing to replay");
    const int32_t totalMs = game.ghost->best.total * 10;
    cueNs = bravoNs = -1;
    fake.onStepStart = [&] {
      if (game.s.Scene == kReplayScene && game.s.TrackPos == 2) timedNs = MonotonicNs();
    };
    fake.measuring = true;
    const double cpu0 = CpuSeconds();
    const int64_t wall0 = MonotonicNs();
    Form_KeyDown(game.c, kKeyR, 0);
    ReportPacing(state, fake, (MonotonicNs() - wall0) / 1e6, (CpuSeconds() - cpu0) * 1000);
    const double replayMs = (bravoNs - cueNs) / 1e6;
    const double timedMs = (timedNs - cueNs) / 1e6;
    state.counters["ride_ms"] = rideMs;
    state.counters["replay_ms"] = replayMs;
    state.counters["replay_vs_ride_pct"] = (replayMs - rideMs) / rideMs * 100;
    state.counters["total_ms"] = totalMs;
    state.counters["timed_vs_total_pct"] = (timedMs - totalMs) / totalMs * 100;
  }
  LabelDisplay(state, display.get());
}

// Class 1 has the longest step periods (70..100 ms), class 7 the shortest (10..220 ms).
BENCHMARK(BM_DemoPacing)
    ->Arg(1)
    ->Arg(7)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ReplayPacing)->Arg(7)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_PlayerRideWithGhostPacing)
    ->Arg(7)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qd::testing

BENCHMARK_MAIN();
