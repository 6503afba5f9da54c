// The one-pass palette conversion and enlargement, pixel for pixel against a plain
// per-pixel reference, at the sizes the game is shown at.
#include "platform/enlarge.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace qd::testing {
namespace {

constexpr int32_t kPicW = 800;
constexpr int32_t kPicH = 600;

// Single-pixel lines in both directions, a lone pixel per palette entry, and a block that
// holds all 256 entries next to each other.
std::vector<uint8_t> TestPicture() {
  std::vector<uint8_t> p(kPicW * kPicH, 0);
  for (int32_t y = 0; y < kPicH; ++y) {
    for (int32_t x = 0; x < kPicW; ++x) {
      uint8_t c = static_cast<uint8_t>((x * 3 + y * 5) % 7 == 0 ? 200 : 17);
      if (x % 9 == 4) c = 255;               // single-pixel columns
      if (y % 11 == 6) c = 1;                // single-pixel rows
      if (x == kPicW - 1 || y == 0) c = 99;  // the edges
      p[y * kPicW + x] = c;
    }
  }
  for (int i = 0; i < 256; ++i) {
    p[(300 + i / 16) * kPicW + 100 + i % 16] = static_cast<uint8_t>(i);             // all entries
    p[(20 + 2 * (i / 32)) * kPicW + 500 + 2 * (i % 32)] = static_cast<uint8_t>(i);  // lone pixels
  }
  return p;
}

// Every byte of every entry differs, so a channel mixed into its neighbour shows.
void TestColors(uint32_t (&colors)[256]) {
  for (uint32_t i = 0; i < 256; ++i) {
    colors[i] = ((i * 37 + 11) & 0xFF) << 24 | ((i * 101 + 3) & 0xFF) << 16 |
                ((255 - i) & 0xFF) << 8 | ((i * 59 + 200) & 0xFF);
  }
}

// Output pixel i of an axis: the share (of 256) of the next source pixel by the part of the
// output pixel it covers; shrinking takes the pixel under the centre.
void ReferenceAxis(int64_t i, int64_t n, int64_t big, int32_t& src, uint32_t& weight) {
  weight = 0;
  if (big < n) {
    src = static_cast<int32_t>((2 * i + 1) * n / (2 * big));
    return;
  }
  const double left = static_cast<double>(i * n) / static_cast<double>(big);
  src = static_cast<int32_t>(left);
  const int64_t covered = (i + 1) * n - (src + 1) * big;  // of the next pixel, in 1/big
  if (covered > 0) weight = static_cast<uint32_t>((covered * 256 + n / 2) / n);
}

uint32_t Mix(uint32_t a, uint32_t b, uint32_t w) {
  uint32_t out = 0;
  for (int s = 0; s < 32; s += 8) {
    const uint32_t v = (((a >> s) & 0xFF) * (256 - w) + ((b >> s) & 0xFF) * w + 128) / 256;
    out |= v << s;
  }
  return out;
}

// Each output pixel on its own: across, then down.
std::vector<uint32_t> Reference(const std::vector<uint8_t>& pic, const uint32_t (&colors)[256],
                                int32_t outW, int32_t outH) {
  std::vector<uint32_t> out(static_cast<size_t>(outW) * outH);
  for (int32_t y = 0; y < outH; ++y) {
    int32_t sy = 0;
    uint32_t wy = 0;
    ReferenceAxis(y, kPicH, outH, sy, wy);
    for (int32_t x = 0; x < outW; ++x) {
      int32_t sx = 0;
      uint32_t wx = 0;
      ReferenceAxis(x, kPicW, outW, sx, wx);
      auto at = [&](int32_t row, int32_t col) { return colors[pic[row * kPicW + col]]; };
      const uint32_t top = wx ? Mix(at(sy, sx), at(sy, sx + 1), wx) : at(sy, sx);
      uint32_t value = top;
      if (wy) {
        const uint32_t bottom = wx ? Mix(at(sy + 1, sx), at(sy + 1, sx + 1), wx) : at(sy + 1, sx);
        value = Mix(top, bottom, wy);
      }
      out[static_cast<size_t>(y) * outW + x] = value;
    }
  }
  return out;
}

struct SizeCase {
  const char* name;
  int32_t w;
  int32_t h;
};

class EnlargeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(EnlargeTest, MatchesThePerPixelReferenceAndWritesNothingOutside) {
  const SizeCase c = GetParam();
  std::vector<uint8_t> pic = TestPicture();
  uint32_t colors[256];
  TestColors(colors);
  const std::vector<uint32_t> expected = Reference(pic, colors, c.w, c.h);
  // Both the widest vectors this processor has and SSE2 alone must give the same pixels.
  for (const Enlarger::Vectors vectors : {Enlarger::Vectors::Widest, Enlarger::Vectors::Sse2}) {
    const char* path = vectors == Enlarger::Vectors::Widest ? "widest" : "sse2";
    Enlarger e;
    e.Prepare(kPicW, kPicH, c.w, c.h, vectors);
    // Rows with a gap after them, and a guard row above and below, all of a sentinel value.
    const int32_t pitchPx = c.w + 13;
    constexpr uint32_t kSentinel = 0xDEADBEEF;
    std::vector<uint32_t> buffer(static_cast<size_t>(pitchPx) * (c.h + 2), kSentinel);
    // Run twice: the second frame must not depend on what the first left behind.
    for (int frame = 0; frame < 2; ++frame) {
      e.Run(PixelView{pic.data(), kPicW, kPicW, kPicH}, colors,
            reinterpret_cast<uint8_t*>(buffer.data() + pitchPx), pitchPx * 4);
    }
    int32_t wrong = 0;
    std::string first;
    for (int32_t y = -1; y <= c.h; ++y) {
      for (int32_t x = 0; x < pitchPx; ++x) {
        const uint32_t got = buffer[static_cast<size_t>(y + 1) * pitchPx + x];
        const bool inside = y >= 0 && y < c.h && x < c.w;
        const uint32_t want = inside ? expected[static_cast<size_t>(y) * c.w + x] : kSentinel;
        if (got != want && wrong++ == 0) {
          first = "at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
      }
    }
    EXPECT_EQ(wrong, 0) << c.name << " (" << path << "): first difference " << first;
  }
}

INSTANTIATE_TEST_SUITE_P(
    OutputSizes, EnlargeTest,
    ::testing::Values(SizeCase{"own_size", 800, 600}, SizeCase{"window_2x", 1600, 1200},
                      SizeCase{"desktop_1080p", 1440, 1080}, SizeCase{"desktop_1440p", 1920, 1440},
                      SizeCase{"desktop_4k", 2880, 2160},
                      SizeCase{"window_3x_or_hidpi_2880x1800", 2400, 1800},
                      SizeCase{"hidpi_2560x1600", 2133, 1600},
                      SizeCase{"hidpi_3024x1964", 2618, 1964}, SizeCase{"hidpi_5k", 3413, 2560},
                      SizeCase{"odd_801x601", 801, 601}, SizeCase{"odd_1199x899", 1199, 899},
                      SizeCase{"odd_1023x767", 1023, 767}, SizeCase{"not_four_to_three", 1000, 601},
                      SizeCase{"shrunk_799x599", 799, 599}, SizeCase{"shrunk_400x300", 400, 300},
                      SizeCase{"tiny", 3, 2}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

// Sharp and even: at a whole-number scale no pixel is mixed, and at any enlargement every
// source pixel is shown as wide as every other (its shares add up to the scale), with at
// most one mixed pixel at each boundary.
TEST(SampleAxis, WholeScalesAreUnmixedAndEverySourcePixelIsEquallyWide) {
  for (int32_t k = 1; k <= 4; ++k) {
    for (int32_t i = 0; i < 800 * k; ++i) {
      const AxisSample s = SampleAxis(i, 800, 800 * k);
      ASSERT_EQ(s.src, i / k);
      ASSERT_EQ(s.weight, 0u);
    }
  }
  for (int32_t out : {1080, 1441, 2160, 2560, 3413}) {
    std::vector<int32_t> share(600, 0);  // in 1/256 of an output pixel
    int32_t mixedInARow = 0;
    for (int32_t i = 0; i < out; ++i) {
      const AxisSample s = SampleAxis(i, 600, out);
      ASSERT_GE(s.src, 0);
      ASSERT_LT(s.src + (s.weight ? 1 : 0), 600);
      share[s.src] += 256 - static_cast<int32_t>(s.weight);
      if (s.weight) share[s.src + 1] += static_cast<int32_t>(s.weight);
      mixedInARow = s.weight ? mixedInARow + 1 : 0;
      ASSERT_LE(mixedInARow, 1) << out;
    }
    for (int32_t p = 0; p < 600; ++p) {
      // out / 600 output pixels each, within the rounding of two shares.
      EXPECT_NEAR(share[p], 256.0 * out / 600, 2.0) << out << " source " << p;
    }
  }
}

}  // namespace
}  // namespace qd::testing
