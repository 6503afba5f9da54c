// A ride frame as the game composes it (also with the ghost ball), with the palette conversion,
// against plain memcpy of an 8-bit and a 32-bit screen; and the keyed full-screen overlay done two
// ways.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "percentiles.h"
#include "platform/sdl/sdl_surfaces.h"
#include "synthetic.h"

namespace qd::bench {
namespace {

constexpr int32_t kW = 800;
constexpr int32_t kH = 600;

void BM_Memcpy8BitScreen(benchmark::State& state) {
  std::vector<uint8_t> a(kW * kH, 1), b(kW * kH);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(a.size()));
}
BENCHMARK(BM_Memcpy8BitScreen);

void BM_Memcpy32BitScreen(benchmark::State& state) {
  std::vector<uint32_t> a(kW * kH, 1), b(kW * kH);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * 4);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(a.size()) * 4);
}
BENCHMARK(BM_Memcpy32BitScreen);

// The surfaces of a ride frame, made as the set-up makes them.
struct RideSurfaces {
  SdlSurfaces s;
  int32_t back, derv, sub, quil, ghost, speed, overh, split, ghostSplit;
  RideSurfaces() {
    s.Reset(kW, kH);
    PaletteEntry palette[256];
    SyntheticPalette(palette);
    s.SetPalette(s.CreatePalette(palette));
    back = s.CreateFromBitmap(Background(kW, kH));
    derv = s.CreateFromBitmap(RailOverlay(kW, kH));
    sub = s.CreateFromBitmap(RailOverlay(90, 20));
    quil = s.CreateFromBitmap(Ball(200));
    ghost = s.CreateFromBitmap(GhostRing(200));
    speed = s.CreateFromBitmap(Glyphs(720, 80));
    overh = s.CreateFromBitmap(Glyphs(110, 90));
    split = s.Create(225, 25);
    ghostSplit = s.Create(156, 25);
  }
  // One return-run frame at a rail-patch position with the largest ball and two marks; with
  // the ghost, its difference line and its ball just behind the ball, as large up to the
  // largest the ghost is ever drawn (200, at the start and finish line).
  void Compose(int32_t ballSize, bool withGhost = false) {
    s.Copy(0, 0, 0, kW, kH, back, 0, 0, false);
    s.Copy(0, 470, 25, 165, 25, split, 60, 0, false);
    if (withGhost) s.Copy(0, 448, 52, 156, 25, ghostSplit, 0, 0, false);
    s.Copy(0, 140, 20, 80, 80, speed, 5 * 80, 0, true);
    s.Copy(0, 220, 20, 110, 45, overh, 0, 45, true);
    if (withGhost) {
      const int32_t size = std::min(ballSize, 200);
      s.Stretch(0, 390 - size / 2, 290 - size / 2, size, size, ghost, 0, 0, 200, 200, true);
    }
    s.Stretch(0, 400 - ballSize / 2, 300 - ballSize / 2, ballSize, ballSize, quil, 0, 0, 200, 200,
              true);
    s.Copy(0, 0, 0, kW, kH, derv, 0, 0, true);
    s.Copy(0, 355, 370, 90, 20, sub, 0, 0, true);
  }
};

double MedianMicros(void (*work)(), int runs) {
  Samples samples(runs);
  for (int i = 0; i < runs; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    samples.Add(std::chrono::steady_clock::now() - t0);
  }
  return samples.Quantile(0.5);
}

std::vector<uint8_t> g8a(kW*kH, 1), g8b(kW*kH);
std::vector<uint32_t> g32a(kW*kH, 1), g32b(kW*kH);

void BM_RideFrameComposeAndConvert(benchmark::State& state) {
  RideSurfaces r;
  std::vector<uint32_t> screen(kW * kH);
  Samples samples(1 << 16);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    r.Compose(533, state.range(0) != 0);
    ConvertPixels(r.s.View(0), r.s.Argb(), screen.data(), kW * 4);
    benchmark::ClobberMemory();
    samples.Add(std::chrono::steady_clock::now() - t0);
  }
  samples.Report(state);
  // The same machine's memcpy of one 8-bit and one 32-bit screen, for scale.
  const double copy8 = MedianMicros(
      [] {
        std::memcpy(g8b.data(), g8a.data(), g8a.size());
        benchmark::ClobberMemory();
      },
      200);
  const double copy32 = MedianMicros(
      [] {
        std::memcpy(g32b.data(), g32a.data(), g32a.size() * 4);
        benchmark::ClobberMemory();
      },
      200);
  state.counters["memcpy8+32_us"] = copy8 + copy32;
  state.counters["ratio_to_memcpy"] = samples.Quantile(0.5) / (copy8 + copy32);
}
// Arg 1: with the ghost at its largest, as when it waits at the finish line.
BENCHMARK(BM_RideFrameComposeAndConvert)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

void BM_ComposeOnly(benchmark::State& state) {
  RideSurfaces r;
  for (auto _ : state) {
    r.Compose(static_cast<int32_t>(state.range(0)));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComposeOnly)->Arg(16)->Arg(160)->Arg(533)->Unit(benchmark::kMicrosecond);

// The goal: within 10 % of BM_ComposeOnly at the same ball size.
void BM_ComposeOnlyWithGhost(benchmark::State& state) {
  RideSurfaces r;
  for (auto _ : state) {
    r.Compose(static_cast<int32_t>(state.range(0)), true);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComposeOnlyWithGhost)->Arg(16)->Arg(160)->Arg(533)->Unit(benchmark::kMicrosecond);

void BM_PaletteConversion(benchmark::State& state) {
  RideSurfaces r;
  std::vector<uint32_t> screen(kW * kH);
  for (auto _ : state) {
    ConvertPixels(r.s.View(0), r.s.Argb(), screen.data(), kW * 4);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PaletteConversion)->Unit(benchmark::kMicrosecond);

void BM_BallStretch533(benchmark::State& state) {
  RideSurfaces r;
  for (auto _ : state) {
    r.s.Stretch(0, 133, 33, 533, 533, r.quil, 0, 0, 200, 200, true);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BallStretch533)->Unit(benchmark::kMicrosecond);

// The ghost ball alone at the sizes the compose benchmarks draw it: shrunk (16, 160) and
// unscaled (200, with the largest ball).
void BM_GhostStretch(benchmark::State& state) {
  RideSurfaces r;
  const auto size = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    r.s.Stretch(0, 390 - size / 2, 290 - size / 2, size, size, r.ghost, 0, 0, 200, 200, true);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GhostStretch)->Arg(16)->Arg(160)->Arg(200)->Unit(benchmark::kMicrosecond);

// The track overlay, keyed, with the plain copy the drawing component uses.
void BM_OverlayKeyedOwnLoop(benchmark::State& state) {
  RideSurfaces r;
  for (auto _ : state) {
    r.s.Copy(0, 0, 0, kW, kH, r.derv, 0, 0, true);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_OverlayKeyedOwnLoop)->Unit(benchmark::kMicrosecond);

// The same with an 8-bit SDL surface, colour key and RLE.
void BM_OverlayKeyedSdlRle(benchmark::State& state) {
  const Bitmap overlay = RailOverlay(kW, kH);
  SDL_Palette* palette = SDL_AllocPalette(256);
  SDL_Surface* back = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 8, SDL_PIXELFORMAT_INDEX8);
  SDL_Surface* derv = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 8, SDL_PIXELFORMAT_INDEX8);
  SDL_SetSurfacePalette(back, palette);
  SDL_SetSurfacePalette(derv, palette);
  for (int32_t y = 0; y < kH; ++y) {
    std::memcpy(static_cast<uint8_t*>(derv->pixels) + y * derv->pitch, &overlay.pixels[y * kW], kW);
  }
  SDL_SetColorKey(derv, SDL_TRUE, overlay.pixels[0]);
  SDL_SetSurfaceRLE(derv, 1);
  for (auto _ : state) {
    SDL_BlitSurface(derv, nullptr, back, nullptr);
    benchmark::ClobberMemory();
  }
  SDL_FreeSurface(derv);
  SDL_FreeSurface(back);
  SDL_FreePalette(palette);
}
BENCHMARK(BM_OverlayKeyedSdlRle)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qd::bench

BENCHMARK_MAIN();
