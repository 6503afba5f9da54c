// The picture through its palette, enlarged sharply to any output size in one pass.
#include "platform/enlarge.h"

#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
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

// Mixes two rows of 32-bit colours channel by channel, as MixColors does.
void MixRow(uint32_t* out, const uint32_t* a, const uint32_t* b, int32_t n, uint32_t w) {
  int32_t i = 0;
#if defined(__SSE2__)
  // Eight channels at a time in 16-bit lanes; the same rounding as MixColors.
  const __m128i wb = _mm_set1_epi16(static_cast<int16_t>(w));
  const __m128i wa = _mm_set1_epi16(static_cast<int16_t>(256 - w));
  for (; i + 4 <= n; i += 4) {
    const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), MixFour(va, vb, wa, wb, wa, wb));
  }
#endif
  for (; i < n; ++i) out[i] = MixColors(a[i], b[i], w);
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

void Enlarger::Prepare(int32_t picW, int32_t picH, int32_t outW, int32_t outH) {
  picW_ = picW;
  picH_ = picH;
  outW_ = outW > 0 ? outW : 0;
  outH_ = outH > 0 ? outH : 0;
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
  spanSpread_.assign(spanWeight_.size() * 4 + 8, 0);
  for (size_t x = 0; x < spanWeight_.size(); ++x) {
    for (size_t c = 0; c < 4; ++c) spanSpread_[4 * x + c] = static_cast<uint16_t>(spanWeight_[x]);
  }
  mixed_.assign(spanWeight_.size() + 4, 0);
  // One more entry and a few more pixels: a span may write past its end into the next one.
  line_.assign(static_cast<size_t>(picW_ > 0 ? picW_ + 4 : 4), 0);
  for (auto& row : scaled_) row.assign(static_cast<size_t>(outW_ + widest_ + 1), 0);
}

const uint32_t* Enlarger::ScaledRow(PixelView picture, const uint32_t (&colors)[256], int32_t sy,
                                    int32_t keep) {
  if (tag_[0] == sy) return scaled_[0].data();
  if (tag_[1] == sy) return scaled_[1].data();
  const int slot = tag_[0] == keep ? 1 : 0;
  tag_[slot] = sy;
  const uint8_t* src = picture.pixels + static_cast<ptrdiff_t>(sy) * picture.pitch;
  uint32_t* line = line_.data();
  for (int32_t x = 0; x < picW_; ++x) line[x] = colors[src[x]];
  line[picW_] = picW_ > 0 ? line[picW_ - 1] : 0;
  uint32_t* out = scaled_[slot].data();
  if (spans_) {
    // Each source pixel fills the widest span, then puts its mixed pixel where its own span
    // ends; the next source pixel's span overwrites whatever went past that. Without a mixed
    // pixel the weight is 0 and that pixel is the next span's first, written over likewise.
    uint32_t* mixed = mixed_.data();
    MixNeighbours(mixed, line, spanWeight_.data(), spanSpread_.data(), picW_);
    const int32_t widest = widest_;
    for (int32_t x = 0; x < picW_; ++x) {
      const uint32_t c = line[x];
      uint32_t* span = out + spanStart_[x];
      for (int32_t k = 0; k < widest; ++k) span[k] = c;
      span[spanCount_[x]] = mixed[x];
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
  const size_t rowBytes = static_cast<size_t>(outW_) * 4;
  for (const Run_& r : rows_) {
    if (r.weight == 0) {
      const uint32_t* row = ScaledRow(picture, colors, r.src, -1);
      for (int32_t k = 0; k < r.count; ++k) {
        std::memcpy(out, row, rowBytes);
        out += pitch;
      }
    } else {
      const uint32_t* a = ScaledRow(picture, colors, r.src, -1);
      const uint32_t* b = ScaledRow(picture, colors, r.src + 1, r.src);
      MixRow(reinterpret_cast<uint32_t*>(out), a, b, outW_, r.weight);
      out += pitch;
    }
  }
}

}  // namespace qd
