// A whole ride step on a real display (compose, convert, present, pump) for each renderer;
// run under `xvfb-run -s "-screen 0 1920x1080x24"` or on a desktop.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "percentiles.h"
#include "platform/sdl/sdl_platform.h"
#include "synthetic.h"

namespace qd::bench {
namespace {

class NullSink : public EventSink {
 public:
  void KeyDown(int16_t, int16_t) override {}
  void PadButtonDown(int16_t, int16_t) override {}
  void MouseDown(int16_t, int16_t, float, float) override {}
  void CloseRequested() override {}
};

void WholeStep(benchmark::State& state, RendererKind kind) {
  std::string error;
  std::unique_ptr<SdlPlatform> p = SdlPlatform::Create(error);
  if (!p) {
    state.SkipWithError(error.c_str());
    return;
  }
  p->SetRendererKind(kind);
  if (p->ddInit(0, 800, 600, 5) == 0) {
    state.SkipWithError("ddInit failed");
    return;
  }
  NullSink sink;
  p->SetEventSink(&sink);
  PaletteEntry palette[256];
  SyntheticPalette(palette);
  p->ddSetPalette(0, p->ddCreatePalette(palette));
  const int32_t back = p->ddCreateSurfaceFromBitmap(Background(800, 600));
  const int32_t derv = p->ddCreateSurfaceFromBitmap(RailOverlay(800, 600));
  const int32_t quil = p->ddCreateSurfaceFromBitmap(Ball(200));
  const int32_t speed = p->ddCreateSurfaceFromBitmap(Glyphs(720, 80));
  const int32_t overh = p->ddCreateSurfaceFromBitmap(Glyphs(110, 90));
  for (int i = 0; i < 10; ++i) p->ddFlip();  // warm up the present path
  // The yardstick of this run: one memcpy of the bytes of the picture as displayed.
  const FitRect fit = p->Window().PictureRect();
  const size_t bytes = static_cast<size_t>(fit.w) * static_cast<size_t>(fit.h) * 4;
  std::vector<uint8_t> from(bytes, 1), to(bytes, 2);
  Samples copies(64);
  for (int i = 0; i < 64; ++i) {
    const auto c0 = std::chrono::steady_clock::now();
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    copies.Add(std::chrono::steady_clock::now() - c0);
  }
  const double memcpyUs = copies.Quantile(0.5);
  Samples samples(1 << 16);
  int32_t size = 16;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    p->ddBltFast(0, 0, 0, 800, 600, back, 0, 0, false);
    p->ddBltFast(0, 140, 20, 80, 80, speed, 240, 0, true);
    p->ddBltFast(0, 220, 20, 110, 45, overh, 0, 45, true);
    p->ddStretchBlt(0, 400 - size / 2, 300 - size / 2, size, size, quil, 0, 0, 200, 200, true);
    p->ddBltFast(0, 0, 0, 800, 600, derv, 0, 0, true);
    p->ddFlip();
    p->PumpEvents();
    samples.Add(std::chrono::steady_clock::now() - t0);
    size = size >= 533 ? 16 : size + 7;
  }
  samples.Report(state);
  state.counters["memcpy_us"] = memcpyUs;
  state.counters["p50_x_memcpy"] = samples.Quantile(0.5) / memcpyUs;
  state.counters["p99_x_memcpy"] = samples.Quantile(0.99) / memcpyUs;
  const ScreenSize desktop = p->DesktopSize();
  state.SetLabel(p->Window().RendererName() + " " + std::to_string(desktop.width) + "x" +
                 std::to_string(desktop.height));
}

// What the game chooses by itself on this machine.
void BM_WholeStepAutomatic(benchmark::State& state) {
  WholeStep(state, RendererKind::Automatic);
}
BENCHMARK(BM_WholeStepAutomatic)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The graphics card's renderer, forced (Mesa on the processor where there is no card).
void BM_WholeStepAccelerated(benchmark::State& state) {
  WholeStep(state, RendererKind::Accelerated);
}
BENCHMARK(BM_WholeStepAccelerated)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_WholeStepSoftware(benchmark::State& state) {
  WholeStep(state, RendererKind::Software);
}
BENCHMARK(BM_WholeStepSoftware)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace qd::bench

BENCHMARK_MAIN();
