// The picture through its palette, enlarged sharply to any output size in one pass.
#include "platform/enlarge.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A wider path for processors with AVX2, chosen when the enlarger is prepared.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QD_ENLARGE_AVX2 1
#include <immintrin.h>
#else
#define QD_ENLARGE_AVX2 0
#endif

namespace qd {
namespace {

#if defined(__SSE2__)
// Four channels of a and b (16-bit lanes) mixed with weights 256 - w and w, rounded.
inline __m128i MixLanes(__m128i a, __m128i b, __m128i wa, __m128i wb) {
  const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(a, wa), _mm_mullo_epi16(b, wb));
  return _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(128)), 8);
}

// Four 32-bit colours of a and b mixed channel by channel; lo/hi weigh the first/last two.
inline __m128i MixFour(__m128i a, __m128i b, __m128i waLo, __m128i wbLo, __m128i waHi,
                       __m128i wbHi) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lo = MixLanes(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), waLo, wbLo);
  const __m128i hi = MixLanes(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), waHi, wbHi);
  return _mm_packus_epi16(lo, hi);
}
#endif

// Mixes two rows of 32-bit colours channel by channel, as MixColors does, and copies a row,
// writing the picture shown with stores that go around the cache: the picture is written once
// per frame and read next by the display, so fetching its old contents into the cache first
// would only cost time (a quarter of a step at 4K).
void MixRowSse2Stream(uint32_t* out, const uint32_t* a, const uint32_t* b, int32_t n, uint32_t w) {
  int32_t i = 0;
#if defined(__SSE2__)
  for (; i < n && (reinterpret_cast<uintptr_t>(out + i) & 15) != 0; ++i) {
    out[i] = MixColors(a[i], b[i], w);
  }
  const __m128i wb = _mm_set1_epi16(static_cast<int16_t>(w));
  const __m128i wa = _mm_set1_epi16(static_cast<int16_t>(256 - w));
  // Eight channels at a time in 16-bit lanes; the same rounding as MixColors.
  for (; i + 4 <= n; i += 4) {
    const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + i), MixFour(va, vb, wa, wb, wa, wb));
  }
#endif
  for (; i < n; ++i) out[i] = MixColors(a[i], b[i], w);
}

void CopyRowSse2Stream(uint32_t* out, const uint32_t* a, int32_t n) {
  int32_t i = 0;
#if defined(__SSE2__)
  for (; i < n && (reinterpret_cast<uintptr_t>(out + i) & 15) != 0; ++i) out[i] = a[i];
  for (; i + 4 <= n; i += 4) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)));
  }
#endif
  for (; i < n; ++i) out[i] = a[i];
}

// Makes the streamed stores visible to whoever reads the picture next.
void StreamFence() {
#if defined(__SSE2__)
  _mm_sfence();
#endif
}

// out[i] = MixColors(line[i], line[i + 1], weights[i]) for n pixels; spread holds each weight
// four times (once per channel) for the eight-channel mix.
void MixNeighbours(uint32_t* out, const uint32_t* line, const uint32_t* weights,
                   const uint16_t* spread, int32_t n) {
  int32_t i = 0;
#if defined(__SSE2__)
  const __m128i c256 = _mm_set1_epi16(256);
  for (; i + 4 <= n; i += 4) {
    const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i));
    const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i + 1));
    const __m128i wlo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(spread + 4 * i));
    const __m128i whi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(spread + 4 * i + 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     MixFour(va, vb, _mm_sub_epi16(c256, wlo), wlo, _mm_sub_epi16(c256, whi), whi));
  }
#else
  (void)spread;
#endif
  for (; i < n; ++i) out[i] = MixColors(line[i], line[i + 1], weights[i]);
}

#if QD_ENLARGE_AVX2
// The colour mix eight colours at a time. The 256-bit unpack and pack work within each
// 128-bit half, so the halves hold colours 0-1 and 4-5 (low) and 2-3 and 6-7 (high) in
// between, and pack back into order.
__attribute__((target("avx2"))) inline __m256i MixEight(__m256i a, __m256i b, __m256i waLo,
                                                        __m256i wbLo, __m256i waHi, __m256i wbHi) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i round = _mm256_set1_epi16(128);
  const __m256i lo = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(a, zero), waLo),
                                        _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), wbLo)),
                       round),
      8);
  const __m256i hi = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(a, zero), waHi),
                                        _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), wbHi)),
                       round),
      8);
  return _mm256_packus_epi16(lo, hi);
}

__attribute__((target("avx2"))) void MixRowAvx2Stream(uint32_t* out, const uint32_t* a,
                                                      const uint32_t* b, int32_t n, uint32_t w) {
  int32_t i = 0;
  for (; i < n && (reinterpret_cast<uintptr_t>(out + i) & 31) != 0; ++i) {
    out[i] = MixColors(a[i], b[i], w);
  }
  const __m256i wb = _mm256_set1_epi16(static_cast<int16_t>(w));
  const __m256i wa = _mm256_set1_epi16(static_cast<int16_t>(256 - w));
  for (; i + 8 <= n; i += 8) {
    const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
    _mm256_stream_si256(reinterpret_cast<__m256i*>(out + i), MixEight(va, vb, wa, wb, wa, wb));
  }
  for (; i < n; ++i) out[i] = MixColors(a[i], b[i], w);
}

__attribute__((target("avx2"))) void CopyRowAvx2Stream(uint32_t* out, const uint32_t* a,
                                                       int32_t n) {
  int32_t i = 0;
  for (; i < n && (reinterpret_cast<uintptr_t>(out + i) & 31) != 0; ++i) out[i] = a[i];
  for (; i + 8 <= n; i += 8) {
    _mm256_stream_si256(reinterpret_cast<__m256i*>(out + i),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i)));
  }
  for (; i < n; ++i) out[i] = a[i];
}

// One enlarged row, eight output pixels per block: the block's source pixels and their right
// neighbours are picked from two windows of eight, then mixed by each output pixel's share.
__attribute__((target("avx2"))) void ScaleRowAvx2(uint32_t* out, const uint32_t* line,
                                                  const int32_t* base, const int32_t* offset,
                                                  const uint16_t* weight, int32_t blocks) {
  const __m256i c256 = _mm256_set1_epi16(256);
  for (int32_t k = 0; k < blocks; ++k) {
    const uint32_t* from = line + base[k];
    const __m256i pick = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(offset + 8 * k));
    const __m256i a = _mm256_permutevar8x32_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)), pick);
    const __m256i b = _mm256_permutevar8x32_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 1)), pick);
    const __m256i wlo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weight + 32 * k));
    const __m256i whi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weight + 32 * k + 16));
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(out + 8 * k),
        MixEight(a, b, _mm256_sub_epi16(c256, wlo), wlo, _mm256_sub_epi16(c256, whi), whi));
  }
}
#endif

}  // namespace

AxisSample SampleAxis(int32_t i, int32_t picSize, int32_t outSize) {
  AxisSample s;
  if (picSize <= 0 || outSize <= 0) return s;
  const int64_t n = picSize;
  const int64_t big = outSize;
  if (big < n) {
    s.src = static_cast<int32_t>((2 * int64_t{i} + 1) * n / (2 * big));
    return s;
  }
  // Output pixel i covers [i * n, (i + 1) * n) in units of 1/outSize source pixel.
  const int64_t lo = int64_t{i} * n;
  const int64_t hi = lo + n;
  s.src = static_cast<int32_t>(lo / big);
  const int64_t boundary = (s.src + 1) * big;
  if (hi > boundary) s.weight = static_cast<uint32_t>(((hi - boundary) * 256 + n / 2) / n);
  if (s.weight >= 256) {  // a share that rounds to the whole pixel: the next pixel alone
    s.src += 1;
    s.weight = 0;
  }
  return s;
}

void Enlarger::BuildRuns(int32_t picSize, int32_t outSize, std::vector<Run_>& runs) {
  runs.clear();
  for (int32_t i = 0; i < outSize; ++i) {
    const AxisSample s = SampleAxis(i, picSize, outSize);
    if (s.weight == 0 && !runs.empty() && runs.back().weight == 0 && runs.back().src == s.src) {
      runs.back().count += 1;
    } else {
      runs.push_back(Run_{s.src, 1, s.weight});
    }
  }
}

void Enlarger::Prepare(int32_t picW, int32_t picH, int32_t outW, int32_t outH, Vectors vectors) {
  picW_ = picW;
  picH_ = picH;
  outW_ = outW > 0 ? outW : 0;
  outH_ = outH > 0 ? outH : 0;
  mixRow_ = MixRowSse2Stream;
  copyRow_ = CopyRowSse2Stream;
  bool avx2 = false;
#if QD_ENLARGE_AVX2
  avx2 = vectors == Vectors::Widest && __builtin_cpu_supports("avx2");
  if (avx2) {
    mixRow_ = MixRowAvx2Stream;
    copyRow_ = CopyRowAvx2Stream;
  }
#else
  (void)vectors;
#endif
  BuildRuns(picW_, outW_, cols_);
  BuildRuns(picH_, outH_, rows_);
  // Enlarging, every source pixel has its own stretch of output: the runs regrouped by
  // source pixel let a row be made without a branch per output pixel.
  spans_ = outW_ >= picW_ && picW_ > 0;
  widest_ = 0;
  spanStart_.assign(static_cast<size_t>(picW_ > 0 ? picW_ : 0), 0);
  spanCount_.assign(spanStart_.size(), 0);
  spanWeight_.assign(spanStart_.size(), 0);
  if (spans_) {
    int32_t at = 0;
    int32_t next = 0;  // the first source pixel whose span is not yet started
    for (const Run_& r : cols_) {
      for (; next <= r.src; ++next) spanStart_[next] = at;
      if (r.weight == 0) {
        spanCount_[r.src] += r.count;
        widest_ = spanCount_[r.src] > widest_ ? spanCount_[r.src] : widest_;
      } else {
        spanWeight_[r.src] = r.weight;
      }
      at += r.count;
    }
  }
  mixAt_.resize(spanStart_.size());
  for (size_t x = 0; x < spanStart_.size(); ++x) mixAt_[x] = spanStart_[x] + spanCount_[x];
  spanSpread_.assign(spanWeight_.size() * 4 + 32, 0);
  for (size_t x = 0; x < spanWeight_.size(); ++x) {
    for (size_t c = 0; c < 4; ++c) spanSpread_[4 * x + c] = static_cast<uint16_t>(spanWeight_[x]);
  }
  mixed_.assign(spanWeight_.size() + 8, 0);
  // A few more pixels: a span is filled four pixels at a time and may write past its end
  // into the next one, and the mixes read up to eight pixels past the row.
  line_.assign(static_cast<size_t>(picW_ > 0 ? picW_ + 9 : 9), 0);
  // Blocks of eight output pixels, each within eight source pixels of its first (always so
  // when enlarging; checked all the same).
  const int32_t blocks = (outW_ + 7) / 8;
  blocks_ = avx2 && spans_;
  blockBase_.assign(static_cast<size_t>(blocks), 0);
  blockOffset_.assign(static_cast<size_t>(blocks) * 8, 0);
  blockWeight_.assign(static_cast<size_t>(blocks) * 32, 0);
  for (int32_t k = 0; k < blocks && blocks_; ++k) {
    const int32_t first = SampleAxis(8 * k, picW_, outW_).src;
    blockBase_[k] = first;
    for (int32_t j = 0; j < 8; ++j) {
      // Pixels past the row's end repeat its last one; they land in the row's spare room.
      const int32_t i = 8 * k + j < outW_ ? 8 * k + j : outW_ - 1;
      const AxisSample s = SampleAxis(i, picW_, outW_);
      if (s.src - first > 7) blocks_ = false;
      blockOffset_[8 * k + j] = s.src - first;
      // The mix's low half holds colours 0, 1, 4, 5 and its high half 2, 3, 6, 7.
      const int32_t half = (j & 2) ? 16 : 0;
      const int32_t lane = (j & 4) ? 8 + (j & 1) * 4 : (j & 1) * 4;
      for (int32_t c = 0; c < 4; ++c) {
        blockWeight_[32 * k + half + lane + c] = static_cast<uint16_t>(s.weight);
      }
    }
  }
  const int32_t fill = (widest_ + 3) / 4 * 4;
  for (auto& row : scaled_) row.assign(static_cast<size_t>(outW_ + fill + 8), 0);
}

const uint32_t* Enlarger::ScaledRow(PixelView picture, const uint32_t (&colors)[256], int32_t sy,
                                    int32_t keep) {
  if (tag_[0] == sy) return scaled_[0].data();
  if (tag_[1] == sy) return scaled_[1].data();
  const int slot = tag_[0] == keep ? 1 : 0;
  tag_[slot] = sy;
  uint32_t* out = scaled_[slot].data();
  // Locals, not members, in the loops: the pixel stores could otherwise alias the sizes and
  // force them to be read again on every pixel.
  const int32_t n = picW_;
  const uint8_t* src = picture.pixels + static_cast<ptrdiff_t>(sy) * picture.pitch;
  uint32_t* line = line_.data();
  for (int32_t x = 0; x < n; ++x) line[x] = colors[src[x]];
  for (int32_t x = n; x < n + 8; ++x) line[x] = n > 0 ? line[n - 1] : 0;
#if QD_ENLARGE_AVX2
  if (blocks_) {
    ScaleRowAvx2(out, line, blockBase_.data(), blockOffset_.data(), blockWeight_.data(),
                 static_cast<int32_t>(blockBase_.size()));
    return out;
  }
#endif
  if (spans_) {
    // Each source pixel fills the widest span, then puts its mixed pixel where its own span
    // ends; the next source pixel's span overwrites whatever went past that. Without a mixed
    // pixel the weight is 0 and that pixel is the next span's first, written over likewise.
    uint32_t* mixed = mixed_.data();
    MixNeighbours(mixed, line, spanWeight_.data(), spanSpread_.data(), n);
    const int32_t* start = spanStart_.data();
    const int32_t* mixAt = mixAt_.data();
    const int32_t widest = widest_;
#if defined(__SSE2__)
    if (widest <= 4) {
      for (int32_t x = 0; x < n; ++x) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + start[x]),
                         _mm_set1_epi32(static_cast<int32_t>(line[x])));
        out[mixAt[x]] = mixed[x];
      }
      return out;
    }
#endif
    for (int32_t x = 0; x < n; ++x) {
      const uint32_t c = line[x];
      uint32_t* span = out + start[x];
      for (int32_t k = 0; k < widest; ++k) span[k] = c;
      out[mixAt[x]] = mixed[x];
    }
    return out;
  }
  for (const Run_& r : cols_) {
    if (r.weight == 0) {
      const uint32_t c = line[r.src];
      for (int32_t k = 0; k < r.count; ++k) out[k] = c;
      out += r.count;
    } else {
      *out++ = MixColors(line[r.src], line[r.src + 1], r.weight);
    }
  }
  return scaled_[slot].data();
}

void Enlarger::Run(PixelView picture, const uint32_t (&colors)[256], uint8_t* out, int32_t pitch) {
  if (picture.width != picW_ || picture.height != picH_ || !picture.pixels || outW_ == 0) return;
  tag_[0] = tag_[1] = -1;
  const int32_t width = outW_;
  const MixRowFn mixRow = mixRow_;
  const CopyRowFn copyRow = copyRow_;
  for (const Run_& r : rows_) {
    if (r.weight == 0) {
      const uint32_t* row = ScaledRow(picture, colors, r.src, -1);
      for (int32_t k = 0; k < r.count; ++k) {
        copyRow(reinterpret_cast<uint32_t*>(out), row, width);
        out += pitch;
      }
    } else {
      const uint32_t* a = ScaledRow(picture, colors, r.src, -1);
      const uint32_t* b = ScaledRow(picture, colors, r.src + 1, r.src);
      mixRow(reinterpret_cast<uint32_t*>(out), a, b, width, r.weight);
      out += pitch;
    }
  }
  StreamFence();
}

}  // namespace qd
