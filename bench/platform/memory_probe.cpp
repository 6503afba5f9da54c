// Sets up everything the game makes (window, renderer, surfaces of the real sizes, mixer and
// six sounds of the real lengths), shows a few frames, and prints the peak resident memory.
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/sdl_platform.h"
#include "synthetic.h"

namespace {

// A RIFF/WAVE image of a tone: 16-bit mono PCM at 22050 Hz.
std::vector<uint8_t> Tone(double seconds) {
  const uint32_t rate = 22050;
  const auto samples = static_cast<uint32_t>(rate * seconds);
  std::vector<uint8_t> w;
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto text = [&](const char* s) { w.insert(w.end(), s, s + 4); };
  text("RIFF");
  put(36 + samples * 2, 4);
  text("WAVE");
  text("fmt ");
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(rate, 4);
  put(rate * 2, 4);
  put(2, 2);
  put(16, 2);
  text("data");
  put(samples * 2, 4);
  for (uint32_t i = 0; i < samples; ++i) {
    put(static_cast<uint16_t>(static_cast<int16_t>(6000 * std::sin(i * 0.125))), 2);
  }
  return w;
}

// The resident memory by kind (anonymous, files, shared) as the kernel counts it now.
std::string ResidentByKind() {
  std::ifstream status("/proc/self/status");
  std::string line, out;
  while (std::getline(status, line)) {
    if (line.rfind("RssAnon", 0) == 0 || line.rfind("RssFile", 0) == 0 ||
        line.rfind("RssShmem", 0) == 0) {
      out += (out.empty() ? "" : ", ") + line.substr(0, line.find(':')) + " " +
             std::to_string(std::stol(line.substr(line.find(':') + 1)) / 1024) + " MB";
    }
  }
  return out;
}

struct Size {
  int32_t w, h;
};

}  // namespace

int main() {
  using namespace qd;
  using namespace qd::bench;
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  std::unique_ptr<SdlPlatform> p = SdlPlatform::Create(error);
  if (!p) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("after SDL starts: %s\n", ResidentByKind().c_str());
  if (p->ddInit(0, 800, 600, 5) == 0) return 1;
  std::printf("after the window opens: %s\n", ResidentByKind().c_str());
  PaletteEntry palette[256];
  SyntheticPalette(palette);
  p->ddSetPalette(0, p->ddCreatePalette(palette));
  const Size pictures[] = {{590, 390}, {200, 200}, {800, 600}, {800, 600}, {90, 20},   {800, 600},
                           {720, 80},  {150, 255}, {600, 180}, {110, 90},  {300, 180}, {580, 440},
                           {200, 200}, {240, 100}, {720, 152}, {720, 40},  {290, 210}, {430, 64}};
  for (const Size& s : pictures) p->ddCreateSurfaceFromBitmap(Background(s.w, s.h));
  const Size work[] = {{580, 185}, {225, 25}, {435, 76}, {225, 25}};
  for (const Size& s : work) p->ddCreateSurface(s.w, s.h);
  std::printf("after the surfaces: %s\n", ResidentByKind().c_str());
  const int32_t device = p->dsInitialize(0);
  const double lengths[] = {2.50, 4.01, 4.50, 4.02, 1.25, 7.51};
  int id = 1;
  for (double seconds : lengths) {
    const std::vector<uint8_t> wave = Tone(seconds);
    p->dsPlay(p->dsCreateResDSB(device, WaveBytes{wave.data(), wave.size()}, id++));
  }
  std::printf("after the sounds: %s\n", ResidentByKind().c_str());
  for (int i = 0; i < 30; ++i) {
    p->ddBltFast(0, 0, 0, 800, 600, 3, 0, 0, false);
    p->ddFlip();
    p->PumpEvents();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const ScreenSize desktop = p->DesktopSize();
  std::printf("desktop %dx%d, renderer %s, sound device %d, peak RSS %.1f MB\n", desktop.width,
              desktop.height, p->Window().RendererName().c_str(), device, usage.ru_maxrss / 1024.0);
  std::printf("resident now: %s\n", ResidentByKind().c_str());
  return 0;
}
