// A whole ride step (compose, present, pump) with pads plugged in, and ride steps that save a
// screenshot, each against its period on the step timer. Run under SDL's dummy video driver
// (the default here) or under `xvfb-run -s "-screen 0 1920x1080x24"` with QD_BENCH_DISPLAY=1.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "percentiles.h"
#include "platform/sdl/sdl_platform.h"
#include "synthetic.h"
#include "tests/pad/virtual_pad.h"

namespace qd::bench {
namespace {

using qd::testing::VirtualPad;

class NullSink : public EventSink {
 public:
  void KeyDown(int16_t, int16_t) override {}
  void PadButtonDown(int16_t, int16_t) override { ++padKeys; }
  void MouseDown(int16_t, int16_t, float, float) override {}
  void CloseRequested() override {}
  int padKeys = 0;
};

// A started platform with the pictures of a ride frame.
struct RideScreen {
  std::unique_ptr<SdlPlatform> p;
  int32_t back = 0, derv = 0, quil = 0, speed = 0;
  NullSink sink;

  bool Start(benchmark::State& state) {
    std::string error;
    p = SdlPlatform::Create(error);
    if (!p) {
      state.SkipWithError(error.c_str());
      return false;
    }
    p->SetRendererKind(RendererKind::Software);
    if (p->ddInit(0, 800, 600, 5) == 0) {
      state.SkipWithError("ddInit failed");
      return false;
    }
    p->SetEventSink(&sink);
    PaletteEntry palette[256];
    SyntheticPalette(palette);
    p->ddSetPalette(0, p->ddCreatePalette(palette));
    back = p->ddCreateSurfaceFromBitmap(Background(800, 600));
    derv = p->ddCreateSurfaceFromBitmap(RailOverlay(800, 600));
    quil = p->ddCreateSurfaceFromBitmap(Ball(200));
    speed = p->ddCreateSurfaceFromBitmap(Glyphs(720, 80));
    for (int i = 0; i < 10; ++i) p->ddFlip();  // warm up the present path
    p->PumpEvents();
    return true;
  }
  void Frame(int32_t size) {
    p->ddBltFast(0, 0, 0, 800, 600, back, 0, 0, false);
    p->ddBltFast(0, 140, 20, 80, 80, speed, 240, 0, true);
    p->ddStretchBlt(0, 400 - size / 2, 300 - size / 2, size, size, quil, 0, 0, 200, 200, true);
    p->ddBltFast(0, 0, 0, 800, 600, derv, 0, 0, true);
    p->ddFlip();
  }
};

long MaxRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Compose, present and pump, with that many pads plugged in; one pad's stick moves every step,
// as a resting thumb makes it, so the pump has pad events to go through.
void BM_WholeStepWithPads(benchmark::State& state) {
  RideScreen screen;
  if (!screen.Start(state)) return;
  std::vector<std::unique_ptr<VirtualPad>> pads;
  for (int i = 0; i < state.range(0); ++i) pads.push_back(std::make_unique<VirtualPad>());
  screen.p->PumpEvents();
  Samples samples(1 << 16);
  int32_t size = 16;
  int16_t stick = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (!pads.empty()) pads[0]->SetAxis(SDL_CONTROLLER_AXIS_LEFTX, stick += 997);
    screen.Frame(size);
    screen.p->PumpEvents();
    samples.Add(std::chrono::steady_clock::now() - t0);
    size = size >= 533 ? 16 : size + 7;
  }
  samples.Report(state);
  state.counters["pads_open"] = screen.p->Pads().Count();
  state.counters["pad_keys"] = screen.sink.padKeys;
  pads.clear();
}
BENCHMARK(BM_WholeStepWithPads)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Paced ride steps of the given period; every tenth step F12 arrives in its pump. Reports how
// far past its period each kind of step ends.
void BM_StepWithScreenshot(benchmark::State& state) {
  RideScreen screen;
  if (!screen.Start(state)) return;
  std::string pattern = (std::filesystem::temp_directory_path() / "qd-bench-shots-XXXXXX").string();
  const std::filesystem::path dir = mkdtemp(pattern.data());
  setenv("XDG_PICTURES_DIR", dir.c_str(), 1);
  const auto period = static_cast<int32_t>(state.range(0));
  constexpr int kSteps = 200;
  std::vector<double> plainOverUs, shotOverUs, plainWorkUs, shotWorkUs;
  long rssBefore = 0;
  for (auto _ : state) {
    for (int step = 0; step < kSteps; ++step) {
      const bool shot = step % 10 == 5;
      const int64_t start = MonotonicNs();
      screen.p->SetTimeKeeper(period);
      screen.Frame(16 + (step * 7) % 517);
      if (shot) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_F12;
        SDL_PushEvent(&e);
      }
      screen.p->PumpEvents();
      const int64_t worked = MonotonicNs();
      screen.p->WaitTimeElapsed();
      const double overUs = static_cast<double>(MonotonicNs() - start - period * 1'000'000LL) / 1e3;
      (shot ? shotOverUs : plainOverUs).push_back(overUs);
      (shot ? shotWorkUs : plainWorkUs).push_back(static_cast<double>(worked - start) / 1e3);
      if (step == 20) rssBefore = MaxRssKb();
    }
  }
  screen.p->Screenshots().Finish();
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "quillamar-dervosk")) {
    files += entry.path().extension() == ".png" ? 1 : 0;
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  unsetenv("XDG_PICTURES_DIR");
  const auto maxOf = [](const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
  };
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  state.counters["plain_p50_work_us"] = median(plainWorkUs);
  state.counters["shot_p50_work_us"] = median(shotWorkUs);
  state.counters["plain_p50_over_us"] = median(plainOverUs);
  state.counters["shot_p50_over_us"] = median(shotOverUs);
  state.counters["plain_max_over_us"] = maxOf(plainOverUs);
  state.counters["shot_max_over_us"] = maxOf(shotOverUs);
  state.counters["shot_max_work_us"] = maxOf(shotWorkUs);
  state.counters["shots_asked"] = static_cast<double>(shotOverUs.size());
  state.counters["shots_saved"] = files;
  state.counters["rss_growth_kb"] = static_cast<double>(MaxRssKb() - rssBefore);
}
BENCHMARK(BM_StepWithScreenshot)
    ->Arg(10)
    ->Arg(45)
    ->Arg(70)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qd::bench

int main(int argc, char** argv) {
  if (!std::getenv("QD_BENCH_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
