// Exact, clipped 8-bit copies on plain pixel views.
#include "platform/pixels.h"

#include <algorithm>
#include <cstring>

namespace qd {

void FillPixels(PixelView dst, uint8_t color) {
  for (int32_t row = 0; row < dst.height; ++row) {
    std::memset(dst.pixels + static_cast<size_t>(row) * dst.pitch, color, dst.width);
  }
}

void CopyPixels(PixelView dst, int32_t x, int32_t y, int32_t w, int32_t h, PixelView src,
                int32_t sx, int32_t sy, int key) {
  // Clip the source rectangle to the source view, moving the destination with it.
  if (sx < 0) {
    x -= sx;
    w += sx;
    sx = 0;
  }
  if (sy < 0) {
    y -= sy;
    h += sy;
    sy = 0;
  }
  w = std::min(w, src.width - sx);
  h = std::min(h, src.height - sy);
  // Then the destination rectangle to the destination view.
  if (x < 0) {
    sx -= x;
    w += x;
    x = 0;
  }
  if (y < 0) {
    sy -= y;
    h += y;
    y = 0;
  }
  w = std::min(w, dst.width - x);
  h = std::min(h, dst.height - y);
  if (w <= 0 || h <= 0) return;

  for (int32_t row = 0; row < h; ++row) {
    const uint8_t* s = src.pixels + static_cast<size_t>(sy + row) * src.pitch + sx;
    uint8_t* d = dst.pixels + static_cast<size_t>(y + row) * dst.pitch + x;
    if (key == kNoKey) {
      std::memmove(d, s, w);
    } else {
      const auto k = static_cast<uint8_t>(key);
      for (int32_t col = 0; col < w; ++col) {
        if (s[col] != k) d[col] = s[col];
      }
    }
  }
}

void StretchPixels(PixelView dst, int32_t x, int32_t y, int32_t w, int32_t h, PixelView src,
                   int32_t sx, int32_t sy, int32_t sw, int32_t sh, int key) {
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
  const int32_t x0 = std::max(x, 0);
  const int32_t y0 = std::max(y, 0);
  const int32_t x1 = std::min(x + w, dst.width);
  const int32_t y1 = std::min(y + h, dst.height);
  if (x0 >= x1 || y0 >= y1) return;

  for (int32_t dy = y0; dy < y1; ++dy) {
    const int32_t srow = sy + static_cast<int32_t>(static_cast<int64_t>(dy - y) * sh / h);
    if (srow < 0 || srow >= src.height) continue;
    const uint8_t* s = src.pixels + static_cast<size_t>(srow) * src.pitch;
    uint8_t* d = dst.pixels + static_cast<size_t>(dy) * dst.pitch;
    for (int32_t dx = x0; dx < x1; ++dx) {
      const int32_t scol = sx + static_cast<int32_t>(static_cast<int64_t>(dx - x) * sw / w);
      if (scol < 0 || scol >= src.width) continue;
      const uint8_t p = s[scol];
      if (key == kNoKey || p != static_cast<uint8_t>(key)) d[dx] = p;
    }
  }
}

uint8_t NearestColor(const PaletteEntry (&palette)[256], uint8_t r, uint8_t g, uint8_t b) {
  int best = 0;
  int bestDistance = 1 << 30;
  for (int i = 0; i < 256; ++i) {
    const int dr = palette[i].red - r;
    const int dg = palette[i].green - g;
    const int db = palette[i].blue - b;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
      if (distance == 0) break;
    }
  }
  return static_cast<uint8_t>(best);
}

}  // namespace qd
