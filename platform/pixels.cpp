// Exact, clipped 8-bit copies on plain pixel views.
#include "platform/pixels.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Stretched copies go 32 pixels at a time, with byte shuffles for scaled rows, on processors
// with AVX2; the choice is made at each copy.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QD_PIXELS_AVX2 1
#include <immintrin.h>
#else
#define QD_PIXELS_AVX2 0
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

// Which source row each destination row of a stretch shows.
struct RowMap {
  int32_t y, h, sy, sh, srcHeight;
  // The source row of destination row dy, or -1 when it lies outside the source.
  int64_t SourceRow(int32_t dy) const {
    const int64_t srow = sy + (int64_t{dy} - y) * sh / h;
    return srow < 0 || srow >= srcHeight ? -1 : srow;
  }
};

#if QD_PIXELS_AVX2
// A shuffled row is written 32 destination columns at a time, each half of them picked from a
// window of 32 source bytes.
constexpr int32_t kPickBlock = 32;
constexpr int32_t kPickHalf = 16;
constexpr int32_t kPickWindow = 32;

// Per block of 32 destination columns: its first column, where the windows of its two halves
// start in the source row, and which byte of its window each column takes, as pickLow (from
// the window's first 16 bytes) and pickHigh (from its last 16); a pick of 0x80 takes nothing
// there, the other pick supplies that byte.
struct PickPlan {
  int32_t blocks = 0;
  int32_t at[kColumnChunk / kPickBlock];
  int32_t start[2 * kColumnChunk / kPickBlock];
  uint8_t pickLow[kColumnChunk];
  uint8_t pickHigh[kColumnChunk];
};

// Plans columns a..b-1 in blocks; the last block ends at b and may overlap the one before it
// (a keyed or opaque copy writes the same pixel again unchanged). False when the row is too
// narrow, or the copy shrinks so much that half a block's columns lie further apart than one
// window.
bool PlanPicks(const int32_t* cols, int32_t a, int32_t b, int32_t srcWidth, PickPlan& plan) {
  if (srcWidth < kPickWindow || b - a < kPickBlock) return false;
  plan.blocks = (b - a + kPickBlock - 1) / kPickBlock;
  for (int32_t k = 0; k < plan.blocks; ++k) {
    plan.at[k] = std::min(a + kPickBlock * k, b - kPickBlock);
    for (int32_t half = 0; half < 2; ++half) {
      const int32_t* c = cols + plan.at[k] + kPickHalf * half;
      // A window near the row's end is moved back to end with the row: nothing past it is read.
      const int32_t start = std::min(c[0], srcWidth - kPickWindow);
      if (c[kPickHalf - 1] - start >= kPickWindow) return false;
      plan.start[2 * k + half] = start;
      uint8_t* low = plan.pickLow + kPickBlock * k + kPickHalf * half;
      uint8_t* high = plan.pickHigh + kPickBlock * k + kPickHalf * half;
      for (int32_t j = 0; j < kPickHalf; ++j) {
        const int32_t byte = c[j] - start;
        low[j] = static_cast<uint8_t>(byte < 16 ? byte : 0x80);
        high[j] = static_cast<uint8_t>(byte >= 16 ? byte - 16 : 0x80);
      }
    }
  }
  return true;
}

// 32 pixels of s over those at d, leaving d where s holds key (k holds key in every byte).
__attribute__((target("avx2"))) inline __m256i KeyedAvx2(__m256i s, const uint8_t* d, __m256i k) {
  return _mm256_blendv_epi8(s, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d)),
                            _mm256_cmpeq_epi8(s, k));
}

// CopyRowKeyed 32 pixels to a step. The last step ends at the row's end and may cover pixels
// of the step before it; it is worked out before anything is written (the same pixels result)
// and stored last, since reading back part of a store just made stalls the processor.
__attribute__((target("avx2"))) void CopyRowKeyedAvx2(uint8_t* d, const uint8_t* s, int32_t w,
                                                      uint8_t key) {
  if (w < 32) {
    CopyRowKeyed(d, s, w, key);
    return;
  }
  const __m256i k = _mm256_set1_epi8(static_cast<char>(key));
  const int32_t end = w - 32;
  const __m256i last =
      KeyedAvx2(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + end)), d + end, k);
  for (int32_t col = 0; col < end; col += 32) {
    const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + col));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + col), KeyedAvx2(src, d + col, k));
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + end), last);
}

// Block b of the plan picked from source row s and laid over destination row d (its column 0
// is the plan's), skipping key unless there is none. The shuffle works within each 16-byte
// half of a register, so the low half holds the first window's bytes and the high half the
// second's.
__attribute__((target("avx2"))) inline __m256i PickBlockAvx2(const uint8_t* s, const uint8_t* d,
                                                             const PickPlan& plan, int32_t b,
                                                             int key, __m256i k) {
  // Each half's window whole, then the first 16 bytes of both and the last 16 of both.
  const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + plan.start[2 * b]));
  const __m256i second =
      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + plan.start[2 * b + 1]));
  const __m256i low = _mm256_permute2x128_si256(first, second, 0x20);
  const __m256i high = _mm256_permute2x128_si256(first, second, 0x31);
  const __m256i pickLow =
      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(plan.pickLow + kPickBlock * b));
  const __m256i pickHigh =
      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(plan.pickHigh + kPickBlock * b));
  const __m256i picked =
      _mm256_or_si256(_mm256_shuffle_epi8(low, pickLow), _mm256_shuffle_epi8(high, pickHigh));
  return key == kNoKey ? picked : KeyedAvx2(picked, d + plan.at[b], k);
}

// Picks the planned columns of destination rows dy0..dy1-1 straight from their source rows;
// dst and src point at the plan's column 0 and the source's first row. The last block, which
// may cover part of the one before, is worked out first and stored last, as in
// CopyRowKeyedAvx2.
__attribute__((target("avx2"))) void PickRowsAvx2(uint8_t* dst, int32_t dstPitch, int32_t dy0,
                                                  int32_t dy1, const uint8_t* src, int32_t srcPitch,
                                                  const RowMap& rows, const PickPlan& plan,
                                                  int key) {
  const __m256i k = _mm256_set1_epi8(static_cast<char>(key));
  const int32_t lastBlock = plan.blocks - 1;
  for (int32_t dy = dy0; dy < dy1; ++dy) {
    const int64_t srow = rows.SourceRow(dy);
    if (srow < 0) continue;
    const uint8_t* s = src + static_cast<size_t>(srow) * srcPitch;
    uint8_t* d = dst + static_cast<size_t>(dy) * dstPitch;
    const __m256i last = PickBlockAvx2(s, d, plan, lastBlock, key, k);
    for (int32_t b = 0; b < lastBlock; ++b) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + plan.at[b]),
                          PickBlockAvx2(s, d, plan, b, key, k));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + plan.at[lastBlock]), last);
  }
}

// Whether this copy may use AVX2.
bool Avx2Allowed(Vectors vectors) {
  return vectors == Vectors::Widest && __builtin_cpu_supports("avx2");
}
#endif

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
                   int32_t sx, int32_t sy, int32_t sw, int32_t sh, int key, Vectors vectors) {
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
  const int32_t x0 = std::max(x, 0);
  const int32_t y0 = std::max(y, 0);
  const auto x1 = static_cast<int32_t>(std::min<int64_t>(int64_t{x} + w, dst.width));
  const auto y1 = static_cast<int32_t>(std::min<int64_t>(int64_t{y} + h, dst.height));
  if (x0 >= x1 || y0 >= y1) return;
  // An unscaled row is read straight from the source, unless the source is the destination
  // itself, whose rows may already have been overwritten.
  const bool direct = sw == w && src.pixels != dst.pixels;
  const RowMap rows{y, h, sy, sh, src.height};
#if QD_PIXELS_AVX2
  const bool avx2 = Avx2Allowed(vectors);
  // A scaled row is picked straight into the destination when the two are apart.
  const bool picks = avx2 && !direct && src.pixels != dst.pixels;
  PickPlan plan;
#else
  (void)vectors;
#endif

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
#if QD_PIXELS_AVX2
    if (picks && PlanPicks(cols, first, last, src.width, plan)) {
      PickRowsAvx2(dst.pixels + cx0, dst.pitch, y0, y1, src.pixels, src.pitch, rows, plan, key);
      continue;
    }
#endif
    // Each source row is widened once into `row` (an unscaled one is shown where it lies) and
    // then copied to every destination row that shows it (about 2.7 each for the largest ball).
    const uint8_t* shown = row + first;
    int64_t widened = -1;
    for (int32_t dy = y0; dy < y1; ++dy) {
      const int64_t srow = rows.SourceRow(dy);
      if (srow < 0) continue;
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
        // `shown` is never d's own memory: either `row` or a row of another surface.
#if QD_PIXELS_AVX2
        if (avx2) {
          CopyRowKeyedAvx2(d, shown, last - first, static_cast<uint8_t>(key));
          continue;
        }
#endif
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
