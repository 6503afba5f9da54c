// The program's icons: the game's blue ball rolling away on its silver rails, at every size
// the desktop asks for, with a transparent surround.
#include <SDL.h>
#include <SDL_image.h>

#include <sys/stat.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/assetgen/desktop_art.h"
#include "tools/assetgen/pictures.h"

namespace qd::art {

namespace {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

// Paints c with coverage a over the sample.
void Over(Rgba& dst, Color c, float a) {
  const float outA = a + dst.a * (1 - a);
  if (outA <= 0) return;
  dst.r = (c.r * a + dst.r * dst.a * (1 - a)) / outA;
  dst.g = (c.g * a + dst.g * dst.a * (1 - a)) / outA;
  dst.b = (c.b * a + dst.b * dst.a * (1 - a)) / outA;
  dst.a = outA;
}

// One sample of the icon at (u, v) in 0..1, the top left at 0.
Rgba Sample(float u, float v, const Indexed& ball) {
  Rgba px;
  // The plate: a rounded square of night blue.
  constexpr float kRadius = 0.2f, kInset = 0.03f;
  const float cx = std::clamp(u, kInset + kRadius, 1 - kInset - kRadius);
  const float cy = std::clamp(v, kInset + kRadius, 1 - kInset - kRadius);
  if (std::hypot(u - cx, v - cy) > kRadius) return px;
  Over(px, Mix(PaletteColor(RampIndex(kNight, 0.42f)), PaletteColor(RampIndex(kNight, 0.1f)), v),
       1.0f);
  // The rails run from the bottom edge towards a vanishing point above the plate.
  constexpr float kVanishV = 0.1f;
  if (v > 0.42f) {
    const float depth = (v - kVanishV) / (1 - kVanishV);  // 1 at the bottom edge
    const float halfGauge = 0.36f * depth, railW = 0.035f * depth + 0.008f;
    // Sleepers at even steps of distance, which bunch up towards the horizon.
    const float distance = 1 / depth;
    const float f = distance * 3.2f - std::floor(distance * 3.2f);
    if (f < 0.28f && std::abs(u - 0.5f) < halfGauge + railW) {
      Over(px, PaletteColor(RampIndex(kRail, 0.25f)), 1.0f);
    }
    for (float side : {-1.0f, 1.0f}) {
      const float d = std::abs(u - (0.5f + side * halfGauge));
      if (d < railW) Over(px, PaletteColor(RampIndex(kRail, 0.95f - 0.6f * d / railW)), 1.0f);
    }
  }
  // The ball itself, the game's own picture (white is its transparent surround).
  constexpr float kBallU = 0.5f, kBallV = 0.5f, kBallR = 0.3f;
  const float bx = (u - kBallU) / kBallR, by = (v - kBallV) / kBallR;
  if (bx * bx + by * by < 1) {
    const int sx = std::clamp(int((bx + 1) * 0.5f * float(ball.w)), 0, ball.w - 1);
    const int sy = std::clamp(int((by + 1) * 0.5f * float(ball.h)), 0, ball.h - 1);
    const uint8_t index = ball.At(sx, sy);
    if (index != kWhite) Over(px, PaletteColor(index), 1.0f);
  }
  return px;
}

bool WriteIcon(const std::string& path, int size, const Indexed& ball) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  if (s == nullptr) return false;
  // Enough samples per pixel that even the 16-pixel icon is smoothly edged.
  const int n = std::max(4, 512 / size);
  for (int y = 0; y < size; ++y) {
    uint8_t* row = static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
    for (int x = 0; x < size; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
          const Rgba p = Sample((float(x) + (float(i) + 0.5f) / float(n)) / float(size),
                                (float(y) + (float(j) + 0.5f) / float(n)) / float(size), ball);
          r += p.r * p.a;
          g += p.g * p.a;
          b += p.b * p.a;
          a += p.a;
        }
      }
      const auto channel = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.f, 255.f))); };
      row[4 * x] = a > 0 ? channel(r / a) : 0;
      row[4 * x + 1] = a > 0 ? channel(g / a) : 0;
      row[4 * x + 2] = a > 0 ? channel(b / a) : 0;
      row[4 * x + 3] = channel(a / float(n * n) * 255.0f);
    }
  }
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

void PutLe(std::vector<char>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// One .ico of the PNG files: a header, one entry per size (0 stands for 256), then the PNGs.
bool WriteIco(const std::string& dir) {
  constexpr uint32_t kHeaderBytes = 6;
  constexpr uint32_t kEntryBytes = 16;
  const uint32_t count = sizeof kIconSizes / sizeof kIconSizes[0];
  std::vector<char> header;
  std::vector<char> images;
  PutLe(header, 0, 2);  // reserved
  PutLe(header, 1, 2);  // an icon
  PutLe(header, count, 2);
  for (int size : kIconSizes) {
    std::ifstream in(dir + "/" + std::to_string(size) + ".png", std::ios::binary);
    const std::vector<char> png{std::istreambuf_iterator<char>(in), {}};
    if (png.empty()) return false;
    const uint32_t side = size >= 256 ? 0 : static_cast<uint32_t>(size);
    PutLe(header, side, 1);
    PutLe(header, side, 1);
    PutLe(header, 0, 1);   // no palette
    PutLe(header, 0, 1);   // reserved
    PutLe(header, 1, 2);   // planes
    PutLe(header, 32, 2);  // bits per pixel
    PutLe(header, static_cast<uint32_t>(png.size()), 4);
    PutLe(header, kHeaderBytes + count * kEntryBytes + static_cast<uint32_t>(images.size()), 4);
    images.insert(images.end(), png.begin(), png.end());
  }
  std::ofstream out(dir + "/quillamar-dervosk.ico", std::ios::binary);
  out.write(header.data(), static_cast<std::streamsize>(header.size()));
  out.write(images.data(), static_cast<std::streamsize>(images.size()));
  return static_cast<bool>(out.flush());
}

}  // namespace

bool WriteIcons(const std::string& dir) {
  ::mkdir(dir.c_str(), 0755);
  const Indexed ball = BallPicture(kBallBlue);
  bool ok = true;
  for (int size : kIconSizes) {
    ok = ok && WriteIcon(dir + "/" + std::to_string(size) + ".png", size, ball);
  }
  for (int size : kPageIconSizes) {
    ok = ok && WriteIcon(dir + "/" + std::to_string(size) + ".png", size, ball);
  }
  return ok && WriteIco(dir);
}

}  // namespace qd::art
