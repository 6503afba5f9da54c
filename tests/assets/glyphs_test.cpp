// The time glyph sheets: digits inside their cells, narrow enough for overlapping cells, and
// separator marks exactly in their places.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/assets/asset_test_support.h"

namespace qd {
namespace {

using testing::At;
using testing::LoadPicture;

// Columns [first, last] of a rectangle that hold anything but black; first > last when empty.
struct Span {
  int first, last;
  bool Empty() const { return first > last; }
};

Span Columns(const Bitmap& b, int x, int y, int w, int h) {
  Span s{x + w, x - 1};
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) {
      if (At(b, i, j) == 0) continue;
      s.first = std::min(s.first, i);
      s.last = std::max(s.last, i);
    }
  }
  return s;
}

struct GlyphSheet {
  const char* name;
  int cellW, cellH;
  int overlap;  // how far neighbouring cells of a time line overlap
  int digitRows[2];
  art::Ramp ramps[2];
  int separatorRows[2];
  int marks[3][2];  // x ranges of the separator marks (inclusive); {0, -1} when unused
};

// Test output names a case by its name.
void PrintTo(const GlyphSheet& c, std::ostream* os) {
  *os << c.name;
}

const GlyphSheet kSheets[] = {
    {"ImgS_TIME.gif",
     24,
     25,
     4,
     {0, 25},
     {art::kCyan, art::kYellow},
     {50, 75},
     {{20, 29}, {82, 90}, {149, 163}}},
    {"ImgL_TIME.gif",
     72,
     76,
     14,
     {0, -1},
     {art::kMagenta, art::kMagenta},
     {76, -1},
     {{69, 95}, {240, 286}, {0, -1}}},
};

class EachGlyphSheet : public ::testing::TestWithParam<GlyphSheet> {};

// A digit may not reach into the columns its cell shares with a neighbour's glyph, so two
// digits drawn in overlapping cells never touch.
TEST_P(EachGlyphSheet, DigitsLieInsideTheirCellsAndClearOfTheOverlap) {
  const GlyphSheet& g = GetParam();
  const Bitmap b = LoadPicture(g.name);
  for (int row = 0; row < 2 && g.digitRows[row] >= 0; ++row) {
    int lowest = g.cellW, highest = -1;
    for (int d = 0; d < 10; ++d) {
      const Span s = Columns(b, d * g.cellW, g.digitRows[row], g.cellW, g.cellH);
      ASSERT_FALSE(s.Empty()) << g.name << " digit " << d << " row " << row;
      lowest = std::min(lowest, s.first - d * g.cellW);
      highest = std::max(highest, s.last - d * g.cellW);
      int inRamp = 0, all = 0;
      for (int y = g.digitRows[row]; y < g.digitRows[row] + g.cellH; ++y) {
        for (int x = d * g.cellW; x < (d + 1) * g.cellW; ++x) {
          all += At(b, x, y) != 0;
          inRamp += g.ramps[row].Holds(At(b, x, y));
        }
      }
      EXPECT_GT(inRamp * 10, all * 6) << g.name << " digit " << d << " is not in its colour";
    }
    // Cells of a line start cellW - overlap apart: the right edge of one glyph must stay left
    // of the left edge of the next.
    EXPECT_LT(highest - lowest, g.cellW - g.overlap) << g.name << " row " << row;
  }
}

TEST_P(EachGlyphSheet, SeparatorMarksSitExactlyInTheirRanges) {
  const GlyphSheet& g = GetParam();
  const Bitmap b = LoadPicture(g.name);
  for (int row = 0; row < 2 && g.separatorRows[row] >= 0; ++row) {
    const int y = g.separatorRows[row];
    for (const auto& mark : g.marks) {
      if (mark[1] < mark[0]) continue;
      const Span s = Columns(b, mark[0], y, mark[1] - mark[0] + 1, g.cellH);
      EXPECT_FALSE(s.Empty()) << g.name << " no mark at " << mark[0];
    }
    for (int x = 0; x < b.width; ++x) {
      bool allowed = false;
      for (const auto& mark : g.marks) allowed = allowed || (x >= mark[0] && x <= mark[1]);
      if (allowed) continue;
      const Span s = Columns(b, x, y, 1, g.cellH);
      EXPECT_TRUE(s.Empty()) << g.name << " separator row " << row << " has ink at x " << x;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Carried, EachGlyphSheet, ::testing::ValuesIn(kSheets),
                         [](const auto& info) {
                           return std::string(info.param.name).substr(3, 6);
                         });

// The point after the rank must not touch the rank digit in the cell to its left.
TEST(SmallTimeSheet, RankPointClearsTheRankDigit) {
  const Bitmap b = LoadPicture("ImgS_TIME.gif");
  int digitRight = -1;
  for (int d = 1; d <= 5; ++d) {
    digitRight = std::max(digitRight, Columns(b, d * 24, 0, 24, 25).last - d * 24);
  }
  const Span point = Columns(b, 0, 50, 60, 25);
  EXPECT_LT(digitRight, point.first);
}

}  // namespace
}  // namespace qd
