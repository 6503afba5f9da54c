// The picture through its palette, enlarged sharply to any output size in one pass.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pixels.h"

namespace qd {

// Where one output pixel of an axis takes its colour: source pixel src, mixed with the share
// weight/256 of source pixel src + 1 (weight 0 means src alone).
struct AxisSample {
  int32_t src = 0;
  uint32_t weight = 0;
};

// Output pixel i of an axis of outSize pixels showing picSize source pixels. Enlarging, each
// output pixel takes its sources by the part of it that each covers, so every source pixel
// spans the same width and only the pixel on a boundary between two is mixed: as sharp as a
// whole-number enlargement followed by a smooth fit of the remainder, with no uneven rows.
// Shrinking takes the source pixel under the output pixel's centre.
AxisSample SampleAxis(int32_t i, int32_t picSize, int32_t outSize);

// Mixes two 32-bit colours channel by channel: (a * (256 - w) + b * w) / 256, rounded.
inline uint32_t MixColors(uint32_t a, uint32_t b, uint32_t w) {
  // Two channels at a time, each in a 16-bit lane wide enough for 255 * 256 + 128.
  const uint32_t v = 256 - w;
  const uint32_t rb = ((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w + 0x800080u) >> 8;
  const uint32_t ag = ((a >> 8) & 0xFF00FFu) * v + ((b >> 8) & 0xFF00FFu) * w + 0x800080u;
  return (rb & 0xFF00FFu) | (ag & 0xFF00FF00u);
}

// Converts an 8-bit picture through a palette of 32-bit colours and enlarges it into 32-bit
// pixels. Prepare once per output size (it allocates); Run then allocates nothing, converts
// each source pixel once, enlarges each source row once and copies repeated rows whole.
class Enlarger {
 public:
  // Which vector instructions mix colours.
  using Vectors = qd::Vectors;

  void Prepare(int32_t picW, int32_t picH, int32_t outW, int32_t outH,
               Vectors vectors = Vectors::Widest);
  // Writes outW x outH pixels at out, pitch bytes between rows. The picture must have the
  // prepared size.
  void Run(PixelView picture, const uint32_t (&colors)[256], uint8_t* out, int32_t pitch);

 private:
  // Output pixels that show one source pixel alone (count of them) or one mixed pixel.
  struct Run_ {
    int32_t src;
    int32_t count;
    uint32_t weight;
  };
  static void BuildRuns(int32_t picSize, int32_t outSize, std::vector<Run_>& runs);
  // The enlarged row of source row sy, made at most once per Run; keep is a row still needed.
  const uint32_t* ScaledRow(PixelView picture, const uint32_t (&colors)[256], int32_t sy,
                            int32_t keep);

  int32_t picW_ = 0;
  int32_t picH_ = 0;
  int32_t outW_ = 0;
  int32_t outH_ = 0;
  std::vector<Run_> cols_;
  std::vector<Run_> rows_;
  // Enlarging across: per source pixel, where its output starts, how many output pixels show
  // it alone, and the share of the next source pixel in the one mixed pixel after them.
  bool spans_ = false;
  int32_t widest_ = 0;  // the most output pixels one source pixel shows alone
  std::vector<int32_t> spanStart_;
  std::vector<int32_t> spanCount_;
  std::vector<int32_t> mixAt_;  // where each source pixel's mixed pixel goes
  std::vector<uint32_t> spanWeight_;
  std::vector<uint16_t> spanSpread_;  // each weight once per channel
  std::vector<uint32_t> mixed_;       // per source pixel, its mix with the next
  // With AVX2, a row is made eight output pixels at a time: per block, the first source
  // pixel it shows, each output pixel's source counted from that one, and each output
  // pixel's share of the next source pixel (per channel, as the eight-colour mix takes them).
  bool blocks_ = false;
  std::vector<int32_t> blockBase_;
  std::vector<int32_t> blockOffset_;
  std::vector<uint16_t> blockWeight_;
  std::vector<uint32_t> line_;       // one source row through the palette
  std::vector<uint32_t> scaled_[2];  // two enlarged source rows
  int32_t tag_[2] = {-1, -1};        // the source row each holds
  using MixRowFn = void (*)(uint32_t*, const uint32_t*, const uint32_t*, int32_t, uint32_t);
  using CopyRowFn = void (*)(uint32_t*, const uint32_t*, int32_t);
  MixRowFn mixRow_ = nullptr;
  CopyRowFn copyRow_ = nullptr;
};

}  // namespace qd
