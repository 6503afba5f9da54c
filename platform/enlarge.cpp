// The picture through its palette, enlarged sharply to any output size in one pass.
#include "platform/enlarge.h"

#include <cstddef>
#include <cstring>

namespace qd {
namespace {

// Mixes two rows of 32-bit colours byte by byte (each byte is one channel).
void MixRow(uint32_t* out, const uint32_t* a, const uint32_t* b, int32_t n, uint32_t w) {
  auto* o = reinterpret_cast<uint8_t*>(out);
  const auto* pa = reinterpret_cast<const uint8_t*>(a);
  const auto* pb = reinterpret_cast<const uint8_t*>(b);
  const auto wb = static_cast<uint16_t>(w);
  const auto wa = static_cast<uint16_t>(256 - w);
  const int32_t bytes = n * 4;
  for (int32_t i = 0; i < bytes; ++i) {
    o[i] = static_cast<uint8_t>(static_cast<uint16_t>(pa[i] * wa + pb[i] * wb + 128) >> 8);
  }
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
  if (s.weight >= 256) {  // (cannot happen while lo < boundary; kept for safety of the index)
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
  line_.assign(static_cast<size_t>(picW_ > 0 ? picW_ : 0), 0);
  for (auto& row : scaled_) row.assign(static_cast<size_t>(outW_), 0);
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
  uint32_t* out = scaled_[slot].data();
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

void Enlarger::Run(PixelView picture, const uint32_t (&colors)[256], uint8_t* out,
                   int32_t pitch) {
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
