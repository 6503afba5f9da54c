// Exact, clipped 8-bit copies on plain pixel views.
#include "platform/pixels.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qd {
namespace {

// Copies w pixels, leaving those equal to key untouched; d and s may not overlap.
void CopyRowKeyed(uint8_t* d, const uint8_t* s, int32_t w, uint8_t key) {
  int32_t col = 0;
#if defined(__SSE2__)
  const __m128i k = _mm_set1_epi8(static_cast<char>(key));
  for (; col + 16 <= w; col += 16) {
    const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + col));
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + col));
    const __m128i keep = _mm_cmpeq_epi8(src, k);
    const __m128i out = _mm_or_si128(_mm_and_si128(keep, dst), _mm_andnot_si128(keep, src));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + col), out);
  }
#endif
  for (; col < w; ++col) {
    if (s[col] != key) d[col] = s[col];
  }
}

// The same, one pixel after the other, for a copy within one surface.
void CopyRowKeyedInPlace(uint8_t* d, const uint8_t* s, int32_t w, uint8_t key) {
  for (int32_t col = 0; col < w; ++col) {
    if (s[col] != key) d[col] = s[col];
  }
}

// Source columns of a stretched copy are worked out this many at a time.
constexpr int32_t kColumnChunk = 1024;

// Fills cols with the source column of destination columns first..first+count-1 of a
// stretch of sw source columns onto w destination columns, exactly (i * sw) / w.
void StretchColumns(int64_t first, int32_t count, int32_t sw, int32_t w, int32_t* cols) {
  const int64_t numerator = first * sw;
  auto q = static_cast<int32_t>(numerator / w);
  int64_t r = numerator % w;
  for (int32_t i = 0; i < count; ++i) {
    cols[i] = q;
    r += sw;
    while (r >= w) {
      r -= w;
      ++q;
    }
  }
}

// Writes out[i] = s[cols[i]] for i in a..b-1, eight pixels to one store (the first pixel
// the lowest byte).
void GatherColumns(uint8_t* out, const uint8_t* s, const int32_t* cols, int32_t a, int32_t b) {
  int32_t i = a;
  for (; i + 8 <= b; i += 8) {
    uint64_t eight = 0;
    for (int k = 0; k < 8; ++k) eight |= uint64_t{s[cols[i + k]]} << (8 * k);
    std::memcpy(out + i, &eight, sizeof eight);
  }
  for (; i < b; ++i) out[i] = s[cols[i]];
}

}  // namespace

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

  const bool sameBuffer = src.pixels == dst.pixels;
  for (int32_t row = 0; row < h; ++row) {
    const uint8_t* s = src.pixels + static_cast<size_t>(sy + row) * src.pitch + sx;
    uint8_t* d = dst.pixels + static_cast<size_t>(y + row) * dst.pitch + x;
    if (key == kNoKey) {
      std::memmove(d, s, w);
    } else if (sameBuffer) {
      CopyRowKeyedInPlace(d, s, w, static_cast<uint8_t>(key));
    } else {
      CopyRowKeyed(d, s, w, static_cast<uint8_t>(key));
    }
  }
}

void StretchPixels(PixelView dst, int32_t x, int32_t y, int32_t w, int32_t h, PixelView src,
                   int32_t sx, int32_t sy, int32_t sw, int32_t sh, int key) {
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
  const int32_t x0 = std::max(x, 0);
  const int32_t y0 = std::max(y, 0);
  const auto x1 = static_cast<int32_t>(std::min<int64_t>(int64_t{x} + w, dst.width));
  const auto y1 = static_cast<int32_t>(std::min<int64_t>(int64_t{y} + h, dst.height));
  if (x0 >= x1 || y0 >= y1) return;
  // An unscaled row is read straight from the source, unless the source is the destination
  // itself, whose rows may already have been overwritten.
  const bool direct = sw == w && src.pixels != dst.pixels;

  int32_t cols[kColumnChunk];
  uint8_t row[kColumnChunk];
  for (int32_t cx0 = x0; cx0 < x1; cx0 += kColumnChunk) {
    const int32_t count = std::min(kColumnChunk, x1 - cx0);
    StretchColumns(int64_t{cx0} - x, count, sw, w, cols);
    for (int32_t i = 0; i < count; ++i) cols[i] += sx;
    // Destination columns whose source column lies outside src are left alone.
    int32_t first = 0;
    int32_t last = count;
    while (first < last && cols[first] < 0) ++first;
    while (last > first && cols[last - 1] >= src.width) --last;
    if (first >= last) continue;
    // Each source row is widened once into `row` (an unscaled one is shown where it lies) and
    // then copied to every destination row that shows it (about 2.7 each for the largest ball).
    const uint8_t* shown = row + first;
    int64_t widened = -1;
    for (int32_t dy = y0; dy < y1; ++dy) {
      const int64_t srow = sy + (int64_t{dy} - y) * sh / h;
      if (srow < 0 || srow >= src.height) continue;
      if (srow != widened) {
        const uint8_t* s = src.pixels + static_cast<size_t>(srow) * src.pitch;
        if (direct) {
          shown = s + cols[first];
        } else {
          GatherColumns(row, s, cols, first, last);
        }
        widened = srow;
      }
      uint8_t* d = dst.pixels + static_cast<size_t>(dy) * dst.pitch + cx0 + first;
      if (key == kNoKey) {
        std::memcpy(d, shown, static_cast<size_t>(last - first));
      } else {
        CopyRowKeyed(d, shown, last - first, static_cast<uint8_t>(key));
      }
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

void BuildColorMap(const PaletteEntry (&from)[256], const PaletteEntry (&to)[256],
                   uint8_t (&map)[256]) {
  for (int i = 0; i < 256; ++i) {
    const PaletteEntry& c = from[i];
    const bool same = c.red == to[i].red && c.green == to[i].green && c.blue == to[i].blue;
    map[i] = same ? static_cast<uint8_t>(i) : NearestColor(to, c.red, c.green, c.blue);
  }
}

void MapPixels(PixelView view, const uint8_t (&map)[256]) {
  for (int32_t row = 0; row < view.height; ++row) {
    uint8_t* p = view.pixels + static_cast<size_t>(row) * view.pitch;
    for (int32_t col = 0; col < view.width; ++col) p[col] = map[p[col]];
  }
}

void PaletteToArgb(const PaletteEntry (&palette)[256], uint32_t (&argb)[256]) {
  for (int i = 0; i < 256; ++i) {
    argb[i] = 0xFF000000u | static_cast<uint32_t>(palette[i].red) << 16 |
              static_cast<uint32_t>(palette[i].green) << 8 | palette[i].blue;
  }
}

void ConvertPixels(PixelView src, const uint32_t (&argb)[256], uint32_t* dst, int32_t dstPitch) {
  for (int32_t row = 0; row < src.height; ++row) {
    const uint8_t* s = src.pixels + static_cast<size_t>(row) * src.pitch;
    uint32_t* d = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(dst) +
                                              static_cast<size_t>(row) * dstPitch);
    int32_t col = 0;
    // Eight pixels per 64-bit load; the first pixel is the lowest byte.
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixel order of a 64-bit load");
    for (; col + 8 <= src.width; col += 8) {
      uint64_t eight;
      std::memcpy(&eight, s + col, sizeof eight);
      for (int i = 0; i < 8; ++i) d[col + i] = argb[(eight >> (8 * i)) & 0xFF];
    }
    for (; col < src.width; ++col) d[col] = argb[s[col]];
  }
}

}  // namespace qd
