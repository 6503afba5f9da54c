// The one-pass palette conversion and enlargement alone (no display), at the picture sizes of
// the three desktops, next to a memcpy of the same output bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/enlarge.h"

namespace qd::bench {
namespace {

std::vector<uint8_t> Picture() {
  std::vector<uint8_t> p(800 * 600);
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
  return p;
}

// Arguments: the picture's size on the desktop (1440x1080, 1920x1440, 2880x2160), then 1 for
// the widest vectors this processor has or 0 for SSE2 alone.
void BM_Enlarge(benchmark::State& state) {
  const auto w = static_cast<int32_t>(state.range(0));
  const auto h = static_cast<int32_t>(state.range(1));
  const auto vectors = state.range(2) ? Enlarger::Vectors::Widest : Enlarger::Vectors::Sse2;
  std::vector<uint8_t> pic = Picture();
  uint32_t colors[256];
  for (uint32_t i = 0; i < 256; ++i) colors[i] = 0xFF000000u | (i * 0x010203u);
  std::vector<uint32_t> out(static_cast<size_t>(w) * h);
  Enlarger e;
  e.Prepare(800, 600, w, h, vectors);
  for (auto _ : state) {
    e.Run(PixelView{pic.data(), 800, 800, 600}, colors, reinterpret_cast<uint8_t*>(out.data()),
          w * 4);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(out.size()) * 4);
}
BENCHMARK(BM_Enlarge)
    ->ArgsProduct({{1440}, {1080}, {1, 0}})
    ->ArgsProduct({{1920}, {1440}, {1, 0}})
    ->ArgsProduct({{2880}, {2160}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

void BM_MemcpyOutput(benchmark::State& state) {
  const auto bytes = static_cast<size_t>(state.range(0)) * state.range(1) * 4;
  std::vector<uint8_t> from(bytes, 1), to(bytes, 2);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_MemcpyOutput)
    ->Args({1440, 1080})
    ->Args({1920, 1440})
    ->Args({2880, 2160})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qd::bench

BENCHMARK_MAIN();
