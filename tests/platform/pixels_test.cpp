// The plain 8-bit copies against the pixel-by-pixel rule, the colour mapping and the palette
// conversion.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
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

// Every way a stretched copy can go on this machine: the widest vectors it has, and SSE2 alone.
constexpr Vectors kEveryVectors[] = {Vectors::Widest, Vectors::Sse2};

const char* VectorsName(Vectors v) {
  return v == Vectors::Widest ? "widest" : "sse2";
}

// Stretches src (srcW x srcH, key as given) over a destination that starts as `before`, once
// for each choice of vectors and each of two sources: one with guard bytes around it and a
// wider pitch, and one that ends where its memory ends (the sanitizer pass reports a read past
// it). Expects exactly `expected` and nothing written outside the destination.
void ExpectStretchOnEveryPath(const CopyCase& c, const std::vector<uint8_t>& src,
                              const std::vector<uint8_t>& before,
                              const std::vector<uint8_t>& expected, int key) {
  for (const Vectors vectors : kEveryVectors) {
    for (const bool guarded : {true, false}) {
      Guarded dst(before, c.dstW, c.dstH);
      Guarded padded(src, c.srcW, c.srcH);
      std::vector<uint8_t> exact = src;
      const PixelView source = guarded ? padded.View() : ViewOf(exact, c.srcW, c.srcH);
      StretchPixels(dst.View(), c.x, c.y, c.w, c.h, source, c.sx, c.sy, c.sw, c.sh, key, vectors);
      const char* from = guarded ? "guarded source" : "exact source";
      EXPECT_EQ(FirstDifference(expected, &dst.At(0, 0), c.dstW, c.dstH, dst.pitch), "")
          << VectorsName(vectors) << ", " << from;
      EXPECT_TRUE(dst.GuardIntact())
          << "wrote outside the destination (" << VectorsName(vectors) << ", " << from << ")";
    }
  }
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
  const std::vector<uint8_t> before = NoisePicture(c.dstW, c.dstH, 6);
  const int key = c.keyed ? src[0] : kNoKey;
  std::vector<uint8_t> expected = before;
  ReferenceStretch(expected, c.dstW, c.dstH, src, c.srcW, c.srcH, c, key);
  ExpectStretchOnEveryPath(c, src, before, expected, key);
}

INSTANTIATE_TEST_SUITE_P(Cases, StretchTest, ::testing::ValuesIn(StretchCases()), CaseName);

// Keyed pictures whose transparent parts come in runs of every length, for the stretched
// copy's unscaled and gathered rows: key index 3, colours above it.
enum class Shape { Lattice, Disc, Stripes, AllKey, OneKeyPixel };

std::vector<uint8_t> ShapePicture(Shape shape, int32_t w, int32_t h) {
  std::vector<uint8_t> p(static_cast<size_t>(w) * h, 3);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const int32_t dx = 2 * x + 1 - w, dy = 2 * y + 1 - h;
      const bool inDisc = int64_t{dx} * dx + int64_t{dy} * dy <= int64_t{w} * w;
      bool opaque = false;
      switch (shape) {
        case Shape::Lattice:  // a ring and thin diagonal bars: mostly transparent
          opaque = inDisc && (int64_t{dx} * dx + int64_t{dy} * dy > int64_t{w} * w * 3 / 4 ||
                              (x + y) % 11 < 3 || (x - y + 1100) % 11 < 3);
          break;
        case Shape::Disc:
          opaque = inDisc;
          break;
        case Shape::Stripes:  // single pixels of key and colour in turn, the most runs a row has
          opaque = (x + y) % 2 == 1;
          break;
        case Shape::AllKey:
          break;
        case Shape::OneKeyPixel:
          opaque = x != w / 2 || y != h / 2;
          break;
      }
      if (opaque)
        p[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(4 + (x * 7 + y * 13) % 250);
    }
  }
  return p;
}

const char* ShapeName(Shape s) {
  static const char* names[] = {"Lattice", "Disc", "Stripes", "AllKey", "OneKeyPixel"};
  return names[static_cast<int>(s)];
}

// Stretches of every kind over the picture: shrunk, unscaled, grown, odd sizes, clipped at
// each edge of the destination and of the source, and wider than one column chunk.
const std::vector<CopyCase>& SparseStretchCases() {
  static const std::vector<CopyCase> cases = {
      // name, dst, src, x, y, w, h, sx, sy, sw, sh, keyed
      {"Shrink160", 800, 600, 200, 200, 310, 210, 160, 160, 0, 0, 200, 200, true},
      {"Unscaled200", 800, 600, 200, 200, 290, 190, 200, 200, 0, 0, 200, 200, true},
      {"Grow533", 800, 600, 200, 200, 133, 33, 533, 533, 0, 0, 200, 200, true},
      {"Tiny3", 800, 600, 200, 200, 400, 300, 3, 3, 0, 0, 200, 200, true},
      {"OddShrink", 41, 29, 37, 23, 3, 2, 19, 17, 1, 2, 35, 20, true},
      {"OddGrow", 101, 67, 37, 23, -4, 5, 97, 61, 2, 1, 33, 21, true},
      {"OddUnscaledRows", 41, 29, 37, 23, 1, -3, 33, 40, 0, 0, 33, 21, true},
      {"LeftEdge", 800, 600, 200, 200, -91, 100, 180, 180, 0, 0, 200, 200, true},
      {"RightEdge", 800, 600, 200, 200, 711, 100, 200, 200, 0, 0, 200, 200, true},
      {"TopEdge", 800, 600, 200, 200, 300, -77, 177, 177, 0, 0, 200, 200, true},
      {"BottomEdge", 800, 600, 200, 200, 300, 531, 250, 250, 0, 0, 200, 200, true},
      {"SourcePastRightBottom", 800, 600, 200, 200, 50, 50, 130, 130, 117, 121, 200, 200, true},
      {"SourceBeforeLeftTop", 800, 600, 200, 200, 50, 50, 130, 130, -43, -31, 200, 200, true},
      {"Opaque", 800, 600, 200, 200, 100, 100, 150, 150, 0, 0, 200, 200, false},
      {"ShrinkWiderThanAChunk", 1500, 10, 2047, 5, -3, 0, 1503, 10, 0, 0, 2047, 5, true},
      {"UnscaledWiderThanAChunk", 2100, 6, 2100, 6, 0, 0, 2100, 6, 0, 0, 2100, 6, true},
      // Around the widths and shrinks that the byte-shuffle path works in blocks of: 32
      // destination columns, each half from a window of 32 source columns.
      {"HalfSize", 800, 600, 200, 200, 350, 250, 100, 100, 0, 0, 200, 200, true},
      {"JustUnderHalfSize", 800, 600, 200, 200, 350, 250, 99, 99, 0, 0, 200, 200, true},
      // 16 columns here span 32 or 33 source columns: one more than a window holds.
      {"UnderHalfSize", 800, 600, 200, 200, 350, 250, 95, 95, 0, 0, 200, 200, true},
      {"OneBlockWide", 100, 60, 40, 20, 10, 5, 32, 20, 0, 0, 40, 20, true},
      {"JustUnderOneBlock", 100, 60, 40, 20, 10, 5, 31, 20, 0, 0, 40, 20, true},
      {"OneBlockAndOne", 100, 60, 40, 20, 10, 5, 33, 20, 0, 0, 40, 20, true},
      {"SourceOneWindowWide", 100, 60, 32, 20, 3, 5, 45, 30, 0, 0, 32, 20, true},
      {"SourceUnderOneWindow", 100, 60, 31, 20, 3, 5, 45, 30, 0, 0, 31, 20, true},
      {"UnscaledOneBlockAndOne", 100, 60, 40, 20, 10, 5, 33, 20, 0, 0, 33, 20, true},
  };
  return cases;
}

using ShapeCase = std::tuple<Shape, CopyCase>;

class SparseStretchTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(SparseStretchTest, MatchesThePixelRuleAndStaysInside) {
  const Shape shape = std::get<0>(GetParam());
  const CopyCase& c = std::get<1>(GetParam());
  const std::vector<uint8_t> src = ShapePicture(shape, c.srcW, c.srcH);
  const std::vector<uint8_t> before = NoisePicture(c.dstW, c.dstH, 8);
  const int key = c.keyed ? 3 : kNoKey;
  std::vector<uint8_t> expected = before;
  ReferenceStretch(expected, c.dstW, c.dstH, src, c.srcW, c.srcH, c, key);
  ExpectStretchOnEveryPath(c, src, before, expected, key);
}

INSTANTIATE_TEST_SUITE_P(Cases, SparseStretchTest,
                         ::testing::Combine(::testing::Values(Shape::Lattice, Shape::Disc,
                                                              Shape::Stripes, Shape::AllKey,
                                                              Shape::OneKeyPixel),
                                            ::testing::ValuesIn(SparseStretchCases())),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) {
                           return std::string(ShapeName(std::get<0>(info.param))) + "_" +
                                  std::get<1>(info.param).name;
                         });

TEST(SparseStretch, ASourceRedrawnBetweenCopiesShowsItsNewPixels) {
  // A work surface drawn on between stretched copies of it, grown and unscaled: each copy
  // shows what the surface holds at that moment.
  for (const CopyCase& c :
       {CopyCase{"Grown", 300, 200, 120, 90, 20, 10, 250, 170, 0, 0, 120, 90, true},
        CopyCase{"Unscaled", 300, 200, 120, 90, 20, 10, 120, 90, 0, 0, 120, 90, true}}) {
    for (const Vectors vectors : kEveryVectors) {
      std::vector<uint8_t> work(static_cast<size_t>(c.srcW) * c.srcH, 3);
      Guarded source(work, c.srcW, c.srcH);
      for (Shape shape : {Shape::Lattice, Shape::Disc, Shape::AllKey, Shape::Stripes}) {
        work = ShapePicture(shape, c.srcW, c.srcH);
        CopyPixels(source.View(), 0, 0, c.srcW, c.srcH, ViewOf(work, c.srcW, c.srcH), 0, 0, kNoKey);
        std::vector<uint8_t> expected = NoisePicture(c.dstW, c.dstH, 9);
        Guarded dst(expected, c.dstW, c.dstH);
        StretchPixels(dst.View(), c.x, c.y, c.w, c.h, source.View(), c.sx, c.sy, c.sw, c.sh, 3,
                      vectors);
        ReferenceStretch(expected, c.dstW, c.dstH, work, c.srcW, c.srcH, c, 3);
        ASSERT_EQ(FirstDifference(expected, &dst.At(0, 0), c.dstW, c.dstH, dst.pitch), "")
            << c.name << " " << ShapeName(shape) << " " << VectorsName(vectors);
      }
    }
  }
}

TEST(CopyWithinOneSurface, ScaledStretchOverItselfTakesTheRowBeforeWritingIt) {
  // One row shrunk onto itself a little to the right, key 0: every destination pixel shows
  // the row as it was before the copy, however the copy goes through it.
  std::vector<uint8_t> original(100);
  for (size_t i = 0; i < original.size(); ++i) original[i] = static_cast<uint8_t>(i % 7 ? i : 0);
  const CopyCase c{"Row", 100, 1, 100, 1, 5, 0, 90, 1, 0, 0, 95, 1, true};
  std::vector<uint8_t> expected = original;
  ReferenceStretch(expected, 100, 1, original, 100, 1, c, 0);
  for (const Vectors vectors : kEveryVectors) {
    std::vector<uint8_t> row = original;
    PixelView view{row.data(), 100, 100, 1};
    StretchPixels(view, c.x, c.y, c.w, c.h, view, c.sx, c.sy, c.sw, c.sh, 0, vectors);
    EXPECT_EQ(FirstDifference(expected, row.data(), 100, 1, 100), "") << VectorsName(vectors);
  }
}

TEST(CopyWithinOneSurface, KeyedCopyToTheRightReadsTheOriginalPixels) {
  // One row, copied two pixels to the right over itself, key 0: pixel by pixel from the left.
  std::vector<uint8_t> row = {1, 2, 0, 4, 5, 6, 7, 8};
  PixelView view{row.data(), 8, 8, 1};
  CopyPixels(view, 2, 0, 6, 1, view, 0, 0, 0);
  EXPECT_EQ(row, (std::vector<uint8_t>{1, 2, 1, 2, 1, 2, 1, 2}));
}

TEST(CopyWithinOneSurface, UnscaledStretchOverItselfCopiesTheRowAsItWas) {
  // A stretch of one row onto itself two pixels to the right, key 0: the row is taken whole
  // before any of it is written, so the key pixel keeps the 5 under it.
  std::vector<uint8_t> row = {1, 2, 0, 4, 5, 6, 7, 8};
  PixelView view{row.data(), 8, 8, 1};
  StretchPixels(view, 2, 0, 6, 1, view, 0, 0, 6, 1, 0);
  EXPECT_EQ(row, (std::vector<uint8_t>{1, 2, 1, 2, 5, 4, 5, 6}));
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
