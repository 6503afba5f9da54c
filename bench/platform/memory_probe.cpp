// Sets up what the game makes, in the game's order and from its own carried pictures and sounds
// (window, opening picture, mixer and six sounds, the picture form decoded whole, one surface
// per picture, the work surfaces), shows a few frames, and prints the peak resident memory by
// kind.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "assets/assets.h"
#include "platform/sdl/sdl_platform.h"
#include "shell/setup_tables.h"

namespace {

// A line of /proc/self/status in kB, 0 when missing.
long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
  }
  return 0;
}

// The resident memory by kind (anonymous, files, shared) as the kernel counts it now.
std::string ResidentByKind() {
  std::string out;
  for (const char* kind : {"RssAnon", "RssFile", "RssShmem"}) {
    char part[64];
    std::snprintf(part, sizeof part, "%s%s %.1f MB", out.empty() ? "" : ", ", kind,
                  StatusKb(kind) / 1024.0);
    out += part;
  }
  return out;
}

}  // namespace

int main() {
  using namespace qd;
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  std::unique_ptr<SdlPlatform> p = SdlPlatform::Create(error);
  if (!p) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("after SDL starts: %s\n", ResidentByKind().c_str());
  uint8_t table[256][4];
  PaletteEntry palette[256];
  ReadColorTable(FindCarried("Form1.bmp"), table);
  for (int i = 0; i < 256; ++i) palette[i] = PaletteEntry{table[i][2], table[i][1], table[i][0], 0};
  if (p->ddInit(0, 800, 600, 5) == 0) return 1;
  p->ddSetPalette(0, p->ddCreatePalette(palette));
  {
    Bitmap opening;
    DecodePicture(FindCarried("ImgOPENING.bmp"), opening);
    p->ddBltFast(0, 120, 80, 590, 390, p->CreateSurfaceTakingBitmap(std::move(opening)), 0, 0,
                 false);
    p->ddFlip();
  }
  std::printf("after the window opens: %s\n", ResidentByKind().c_str());
  const int32_t device = p->dsInitialize(0);
  int32_t opening = 0;
  for (const SoundSlot& slot : kSoundSlots) {
    opening = p->dsCreateResDSB(device, WaveResource(slot.resource), slot.id);
  }
  p->dsPlay(opening);
  std::printf("after the sounds: %s\n", ResidentByKind().c_str());
  // The picture form is decoded whole before its surfaces are made, as the game times it.
  std::vector<Bitmap> form(kPictureCount);
  for (int i = 0; i < kPictureCount; ++i) DecodePicture(FindCarried(kPictureForm[i].file), form[i]);
  int32_t title = 0;
  for (int i = 0; i < kPictureCount; ++i) {
    const int32_t surface = p->CreateSurfaceTakingBitmap(std::move(form[i]));
    if (std::string(kPictureForm[i].file) == "ImgSETT.gif") title = surface;
  }
  for (const WorkSlot& work : kWorkSurfaces) p->ddCreateSurface(work.width, work.height);
  form.clear();
  std::printf("after the surfaces: %s\n", ResidentByKind().c_str());
  for (int i = 0; i < 30; ++i) {
    p->ddBltFast(0, 0, 0, 800, 600, title, 0, 0, false);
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
