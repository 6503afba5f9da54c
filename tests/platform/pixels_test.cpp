// The plain 8-bit copies against the pixel-by-pixel rule, the colour mapping and the palette
// conversion.
#include <gtest/gtest.h>

#include <vector>

#include "copy_cases.h"
#include "platform/pixels.h"

namespace qd::testing {
namespace {

// A picture inside a larger block of guard bytes: pitch wider than the picture and guard
// rows above and below, so a write or read outside the picture shows.
struct Guarded {
  static constexpr int32_t kPad = 24;
  static constexpr uint8_t kGuard = 0xA5;
  int32_t width, height, pitch;
  std::vector<uint8_t> block;

  Guarded(const std::vector<uint8_t>& picture, int32_t w, int32_t h)
      : width(w),
        height(h),
        pitch(w + 2 * kPad),
        block(static_cast<size_t>(pitch) * (h + 2 * kPad), kGuard) {
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) At(x, y) = picture[static_cast<size_t>(y) * w + x];
    }
  }
  uint8_t& At(int32_t x, int32_t y) {
    return block[static_cast<size_t>(y + kPad) * pitch + x + kPad];
  }
  PixelView View() { return PixelView{&At(0, 0), pitch, width, height}; }
  bool GuardIntact() {
    size_t inside = 0;
    for (int32_t y = -kPad; y < height + kPad; ++y) {
      for (int32_t x = -kPad; x < width + kPad; ++x) {
        const bool picture = x >= 0 && y >= 0 && x < width && y < height;
        if (picture) {
          ++inside;
        } else if (At(x, y) != kGuard) {
          return false;
        }
      }
    }
    return inside == static_cast<size_t>(width) * height;
  }
};

std::string CaseName(const ::testing::TestParamInfo<CopyCase>& info) {
  return info.param.name;
}

class PlainCopyTest : public ::testing::TestWithParam<CopyCase> {};

TEST_P(PlainCopyTest, MatchesThePixelRuleAndStaysInside) {
  const CopyCase& c = GetParam();
  const std::vector<uint8_t> src = NoisePicture(c.srcW, c.srcH, 77);
  std::vector<uint8_t> expected = NoisePicture(c.dstW, c.dstH, 5);
  Guarded dst(expected, c.dstW, c.dstH);
  Guarded source(src, c.srcW, c.srcH);
  const int key = c.keyed ? src[0] : kNoKey;

  ReferenceCopy(expected, c.dstW, c.dstH, src, c.srcW, c.srcH, c, key);
  CopyPixels(dst.View(), c.x, c.y, c.w, c.h, source.View(), c.sx, c.sy, key);

  EXPECT_EQ(FirstDifference(expected, &dst.At(0, 0), c.dstW, c.dstH, dst.pitch), "");
  EXPECT_TRUE(dst.GuardIntact()) << "wrote outside the destination";
}

INSTANTIATE_TEST_SUITE_P(Cases, PlainCopyTest, ::testing::ValuesIn(PlainCopyCases()), CaseName);

class StretchTest : public ::testing::TestWithParam<CopyCase> {};

TEST_P(StretchTest, MatchesThePixelRuleAndStaysInside) {
  const CopyCase& c = GetParam();
  const std::vector<uint8_t> src = NoisePicture(c.srcW, c.srcH, 91);
  std::vector<uint8_t> expected = NoisePicture(c.dstW, c.dstH, 6);
  Guarded dst(expected, c.dstW, c.dstH);
  Guarded source(src, c.srcW, c.srcH);
  const int key = c.keyed ? src[0] : kNoKey;

  ReferenceStretch(expected, c.dstW, c.dstH, src, c.srcW, c.srcH, c, key);
  StretchPixels(dst.View(), c.x, c.y, c.w, c.h, source.View(), c.sx, c.sy, c.sw, c.sh, key);

  EXPECT_EQ(FirstDifference(expected, &dst.At(0, 0), c.dstW, c.dstH, dst.pitch), "");
  EXPECT_TRUE(dst.GuardIntact()) << "wrote outside the destination";
}

INSTANTIATE_TEST_SUITE_P(Cases, StretchTest, ::testing::ValuesIn(StretchCases()), CaseName);

TEST(CopyWithinOneSurface, KeyedCopyToTheRightReadsTheOriginalPixels) {
  // One row, copied two pixels to the right over itself, key 0: pixel by pixel from the left.
  std::vector<uint8_t> row = {1, 2, 0, 4, 5, 6, 7, 8};
  PixelView view{row.data(), 8, 8, 1};
  CopyPixels(view, 2, 0, 6, 1, view, 0, 0, 0);
  EXPECT_EQ(row, (std::vector<uint8_t>{1, 2, 1, 2, 1, 2, 1, 2}));
}

TEST(FillPixels, FillsOnlyTheView) {
  std::vector<uint8_t> picture(6 * 4, 0);
  Guarded g(picture, 6, 4);
  FillPixels(g.View(), 9);
  EXPECT_EQ(g.At(0, 0), 9);
  EXPECT_EQ(g.At(5, 3), 9);
  EXPECT_TRUE(g.GuardIntact());
}

PaletteEntry Rgb(uint8_t r, uint8_t g, uint8_t b) {
  return PaletteEntry{r, g, b, 0};
}

// A palette of distinct colours: index i is (i, 255 - i, i * 7).
void DistinctPalette(PaletteEntry (&p)[256]) {
  for (int i = 0; i < 256; ++i) {
    p[i] = Rgb(static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7));
  }
}

TEST(BuildColorMap, EqualTablesMapEveryIndexToItself) {
  PaletteEntry game[256];
  DistinctPalette(game);
  game[200] = game[3];  // a duplicate colour keeps its own index, not the first match
  uint8_t map[256];
  BuildColorMap(game, game, map);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(map[i], i) << "index " << i;
}

TEST(BuildColorMap, OtherColoursGoToTheNearestGameColour) {
  PaletteEntry game[256];
  DistinctPalette(game);
  PaletteEntry picture[256];
  // The picture lists the game's colours in reverse order, and two colours of its own.
  for (int i = 0; i < 256; ++i) picture[i] = game[255 - i];
  picture[10] = Rgb(41, 213, 31);  // not a colour of the game palette
  picture[11] = Rgb(255, 255, 255);
  uint8_t map[256];
  BuildColorMap(picture, game, map);
  EXPECT_EQ(map[0], 255);
  EXPECT_EQ(map[255], 0);
  EXPECT_EQ(map[100], 155);
  EXPECT_EQ(map[10], NearestColor(game, 41, 213, 31));
  EXPECT_EQ(map[11], NearestColor(game, 255, 255, 255));
}

struct NearestCase {
  const char* name;
  uint8_t r, g, b;
  uint8_t expected;
};

TEST(NearestColor, PicksTheClosestAndTheLowestOnATie) {
  PaletteEntry p[256];
  for (auto& e : p) e = Rgb(255, 0, 255);  // a colour far from every probe
  p[0] = Rgb(0, 0, 0);
  p[1] = Rgb(255, 255, 255);
  p[2] = Rgb(250, 0, 0);
  p[3] = Rgb(0, 0, 0);  // the same as index 0
  p[4] = Rgb(100, 100, 100);
  p[5] = Rgb(102, 100, 100);
  const NearestCase cases[] = {
      {"Black", 0, 0, 0, 0},
      {"NearBlack", 10, 5, 5, 0},
      {"White", 250, 250, 250, 1},
      {"Red", 255, 10, 0, 2},
      {"TieGoesLow", 101, 100, 100, 4},
      {"CloserToSecond", 102, 100, 101, 5},
  };
  for (const NearestCase& c : cases) {
    EXPECT_EQ(NearestColor(p, c.r, c.g, c.b), c.expected) << c.name;
  }
}

TEST(MapPixels, ReplacesEveryPixelOfTheViewOnly) {
  std::vector<uint8_t> picture = {0, 1, 2, 3, 4, 5};
  Guarded g(picture, 3, 2);
  uint8_t map[256];
  for (int i = 0; i < 256; ++i) map[i] = static_cast<uint8_t>(i + 10);
  MapPixels(g.View(), map);
  EXPECT_EQ(g.At(0, 0), 10);
  EXPECT_EQ(g.At(2, 1), 15);
  EXPECT_TRUE(g.GuardIntact());
}

TEST(PaletteToArgb, PacksOpaqueRedGreenBlue) {
  PaletteEntry p[256];
  DistinctPalette(p);
  p[7] = PaletteEntry{0x12, 0x34, 0x56, 0x99};  // the flags byte is not a colour
  uint32_t argb[256];
  PaletteToArgb(p, argb);
  EXPECT_EQ(argb[7], 0xFF123456u);
  EXPECT_EQ(argb[0], 0xFF00FF00u);
}

TEST(ConvertPixels, EveryPixelThroughThePaletteAtAnyWidth) {
  uint32_t argb[256];
  for (uint32_t i = 0; i < 256; ++i) argb[i] = 0xFF000000u | i * 0x010203u;
  for (int32_t width : {1, 7, 8, 9, 13, 16, 800}) {
    const int32_t height = 3;
    std::vector<uint8_t> picture = NoisePicture(width, height, static_cast<uint32_t>(width));
    Guarded src(picture, width, height);
    const int32_t dstPitch = (width + 5) * 4;  // rows further apart than the picture is wide
    std::vector<uint32_t> out(static_cast<size_t>(width + 5) * height, 0xDEADBEEFu);
    ConvertPixels(src.View(), argb, out.data(), dstPitch);
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width + 5; ++x) {
        const uint32_t got = out[static_cast<size_t>(y) * (width + 5) + x];
        const uint32_t want =
            x < width ? argb[picture[static_cast<size_t>(y) * width + x]] : 0xDEADBEEFu;
        ASSERT_EQ(got, want) << "width " << width << " at (" << x << ", " << y << ")";
      }
    }
  }
}

}  // namespace
}  // namespace qd::testing
