// Copy cases and the pixel-by-pixel reference copies.
#include "copy_cases.h"

#include <sstream>

namespace qd::testing {

// Builds inputs and expected results for tests of picture copies: repeatable noise pictures, two
// tables of named rectangles, and slow per-pixel loops whose result another copy can be compared
// with. The loops take only the rectangles from a case; picture sizes and key are separate
// arguments, so the caller must pass ones that match the case. FirstDifference then turns a
// mismatch into a message. The tables are built on first use and stay valid until the program
// ends.
std::vector<uint8_t> NoisePicture(int32_t width, int32_t height, uint32_t seed) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
  uint32_t state = seed * 2654435761u + 1;
  for (auto& p : pixels) {
    // Unsigned arithmetic wraps modulo 2^32, so a seed gives the same picture on every platform.
    // The top byte is taken because the low bits of such a generator repeat after short periods.
    state = state * 1664525u + 1013904223u;
    const uint32_t r = state >> 24;
    // About one pixel in four is the key colour of the picture (its first pixel).
    p = static_cast<uint8_t>(r < 64 ? seed & 0xFF : r);
  }
  // The loop gives the first pixel the key only by chance, so it is set here; an empty picture has
  // none to set.
  if (!pixels.empty()) pixels[0] = static_cast<uint8_t>(seed & 0xFF);
  return pixels;
}

// Several cases sit exactly on a limit: WhollyLeft ends at -200 + 200 = 0, one pixel short of
// showing, and BottomRightCorner at (799, 599) shows a single pixel. SourcePastRightEdge starts at
// column 170 of 200, so 30 of its 60 columns can be copied.
const std::vector<CopyCase>& PlainCopyCases() {
  static const std::vector<CopyCase> cases = [] {
    std::vector<CopyCase> list = {
        // name, dst, src, x, y, w, h, sx, sy, sw, sh, keyed
        {"FullScreenOpaque", 800, 600, 800, 600, 0, 0, 800, 600, 0, 0, 0, 0, false},
        {"FullScreenKeyed", 800, 600, 800, 600, 0, 0, 800, 600, 0, 0, 0, 0, true},
        {"GaugeFrame", 800, 600, 720, 80, 140, 20, 80, 80, 240, 0, 0, 0, true},
        {"OverheatMarks", 800, 600, 110, 90, 220, 20, 110, 45, 0, 45, 0, 0, true},
        {"BannerOpaque", 800, 600, 430, 64, 340, 550, 430, 32, 0, 32, 0, 0, false},
        {"LeftEdge", 800, 600, 200, 200, -50, 100, 200, 200, 0, 0, 0, 0, true},
        {"RightEdge", 800, 600, 200, 200, 700, 100, 200, 200, 0, 0, 0, 0, true},
        {"TopEdge", 800, 600, 200, 200, 300, -120, 200, 200, 0, 0, 0, 0, true},
        {"BottomEdge", 800, 600, 200, 200, 300, 550, 200, 200, 0, 0, 0, 0, false},
        {"TopLeftCorner", 800, 600, 200, 200, -30, -40, 200, 200, 0, 0, 0, 0, true},
        {"TopRightCorner", 800, 600, 200, 200, 750, -40, 200, 200, 0, 0, 0, 0, false},
        {"BottomLeftCorner", 800, 600, 200, 200, -30, 580, 200, 200, 0, 0, 0, 0, true},
        {"BottomRightCorner", 800, 600, 200, 200, 799, 599, 200, 200, 0, 0, 0, 0, false},
        {"WhollyLeft", 800, 600, 200, 200, -200, 0, 200, 200, 0, 0, 0, 0, false},
        {"WhollyAbove", 800, 600, 200, 200, 0, -700, 200, 200, 0, 0, 0, 0, true},
        {"WhollyRight", 800, 600, 200, 200, 800, 10, 200, 200, 0, 0, 0, 0, false},
        {"WhollyBelow", 800, 600, 200, 200, 10, 600, 200, 200, 0, 0, 0, 0, true},
        {"ZeroWidth", 800, 600, 200, 200, 10, 10, 0, 50, 0, 0, 0, 0, false},
        {"ZeroHeight", 800, 600, 200, 200, 10, 10, 50, 0, 0, 0, 0, 0, true},
        {"NegativeWidth", 800, 600, 200, 200, 10, 10, -20, 50, 0, 0, 0, 0, false},
        {"NegativeHeight", 800, 600, 200, 200, 10, 10, 20, -50, 0, 0, 0, 0, true},
        {"SourcePastRightEdge", 800, 600, 200, 200, 100, 100, 60, 60, 170, 10, 0, 0, false},
        {"SourcePastBottomEdge", 800, 600, 200, 200, 100, 100, 60, 60, 10, 170, 0, 0, true},
        {"SourceBeforeLeftEdge", 800, 600, 200, 200, 100, 100, 60, 60, -25, 10, 0, 0, true},
        {"SourceAboveTopEdge", 800, 600, 200, 200, 100, 100, 60, 60, 10, -25, 0, 0, false},
        {"SourceWhollyOutside", 800, 600, 200, 200, 100, 100, 60, 60, 300, 0, 0, 0, false},
        {"LargerThanBoth", 225, 25, 165, 25, -10, -5, 400, 100, -20, -3, 0, 0, true},
        {"SplitTimeDigit", 225, 25, 720, 75, 107, 0, 24, 25, 216, 0, 0, 0, true},
        {"SplitLineOnScreen", 800, 600, 225, 25, 470, 25, 165, 25, 60, 0, 0, 0, false},
        {"OddWidths", 37, 23, 19, 17, 5, 3, 17, 13, 1, 2, 0, 0, true},
    };
    return list;
  }();
  return cases;
}

const std::vector<CopyCase>& StretchCases() {
  static const std::vector<CopyCase> cases = [] {
    std::vector<CopyCase> list;
    // The source is 200 wide, so these sizes lie at and next to half, equal and triple scale, with
    // uneven ratios between.
    static const int32_t sizes[] = {1,   2,   3,   7,   16,  33,  99,  100, 101,
                                    199, 200, 201, 333, 400, 533, 599, 600};
    // Paired with sizes by index: both arrays must keep the same length and order.
    static const char* names[] = {"Ball1",   "Ball2",   "Ball3",   "Ball7",   "Ball16",  "Ball33",
                                  "Ball99",  "Ball100", "Ball101", "Ball199", "Ball200", "Ball201",
                                  "Ball333", "Ball400", "Ball533", "Ball599", "Ball600"};
    for (size_t i = 0; i < std::size(sizes); ++i) {
      const int32_t s = sizes[i];
      // Centres the ball on (400, 300): size 7 starts at x = 397, and size 600 starts at y = 0 and
      // fills the full height.
      list.push_back(
          {names[i], 800, 600, 200, 200, 400 - s / 2, 300 - s / 2, s, s, 0, 0, 200, 200, true});
    }
    // SourcePastEdges reads from column 100 + i*200/300, which reaches 200 at i = 150, so only the
    // first 150 of its 300 columns and rows are drawn.
    const std::vector<CopyCase> more = {
        {"BallAboveTopEdge", 800, 600, 200, 200, 300, -150, 300, 300, 0, 0, 200, 200, true},
        {"BallWhollyAbove", 800, 600, 200, 200, 300, -400, 300, 300, 0, 0, 200, 200, true},
        {"BallLeftEdge", 800, 600, 200, 200, -77, 100, 150, 150, 0, 0, 200, 200, true},
        {"BallRightEdge", 800, 600, 200, 200, 733, 100, 150, 150, 0, 0, 200, 200, true},
        {"BallBottomRight", 800, 600, 200, 200, 700, 520, 533, 533, 0, 0, 200, 200, true},
        {"BallOpaque", 800, 600, 200, 200, 100, 100, 333, 333, 0, 0, 200, 200, false},
        {"ShrinkNonSquare", 800, 600, 200, 200, 10, 20, 57, 31, 0, 0, 200, 200, true},
        {"StretchNonSquare", 800, 600, 200, 200, 10, 20, 611, 97, 13, 40, 60, 17, false},
        {"SourcePastEdges", 800, 600, 200, 200, 50, 50, 300, 300, 100, 100, 200, 200, true},
        {"SourceBeforeEdges", 800, 600, 200, 200, 50, 50, 300, 300, -100, -50, 200, 200, true},
        {"ZeroSize", 800, 600, 200, 200, 50, 50, 0, 0, 0, 0, 200, 200, true},
        {"NegativeSize", 800, 600, 200, 200, 50, 50, -10, 30, 0, 0, 200, 200, false},
        {"ZeroSourceWidth", 800, 600, 200, 200, 50, 50, 30, 30, 0, 0, 0, 200, true},
        {"NegativeSourceHeight", 800, 600, 200, 200, 50, 50, 30, 30, 0, 0, 200, -5, false},
        {"WiderThanAColumnChunk", 2100, 40, 200, 200, -30, 0, 2150, 40, 0, 0, 200, 20, true},
    };
    list.insert(list.end(), more.begin(), more.end());
    return list;
  }();
  return cases;
}

namespace {

// Takes 64-bit coordinates so that a sum of two 32-bit case values cannot wrap before it is
// tested.
bool Inside(int64_t px, int64_t py, int32_t width, int32_t height) {
  return px >= 0 && py >= 0 && px < width && py < height;
}

}  // namespace

void ReferenceCopy(std::vector<uint8_t>& dst, int32_t dstW, int32_t dstH,
                   const std::vector<uint8_t>& src, int32_t srcW, int32_t srcH, const CopyCase& c,
                   int key) {
  for (int32_t j = 0; j < c.h; ++j) {
    for (int32_t i = 0; i < c.w; ++i) {
      const int64_t dx = int64_t{c.x} + i, dy = int64_t{c.y} + j;
      const int64_t sx = int64_t{c.sx} + i, sy = int64_t{c.sy} + j;
      // Must precede the indexing, as either position can be negative. Skipping pixel by pixel
      // keeps both sides in step: with sx = -25 and x = 100, source column 0 lands at 125.
      if (!Inside(dx, dy, dstW, dstH) || !Inside(sx, sy, srcW, srcH)) continue;
      const uint8_t p = src[sy * srcW + sx];
      // A negative key matches no pixel and makes the copy opaque.
      if (key >= 0 && p == key) continue;
      dst[dy * dstW + dx] = p;
    }
  }
}

void ReferenceStretch(std::vector<uint8_t>& dst, int32_t dstW, int32_t dstH,
                      const std::vector<uint8_t>& src, int32_t srcW, int32_t srcH,
                      const CopyCase& c, int key) {
  // A zero or negative target size would run no loop anyway, but a zero sw would smear one column
  // and a negative sh would read upwards; the rule is to draw nothing.
  if (c.w <= 0 || c.h <= 0 || c.sw <= 0 || c.sh <= 0) return;
  for (int32_t j = 0; j < c.h; ++j) {
    for (int32_t i = 0; i < c.w; ++i) {
      const int64_t dx = int64_t{c.x} + i, dy = int64_t{c.y} + j;
      // Multiplies before dividing, in 64 bits, and adds the corner afterwards so a negative
      // corner does not change the rounding. From 200 to 333 wide, i = 1 gives 0, i = 2 gives 1
      // and i = 332 gives 199.
      const int64_t sx = c.sx + int64_t{i} * c.sw / c.w;
      const int64_t sy = c.sy + int64_t{j} * c.sh / c.h;
      if (!Inside(dx, dy, dstW, dstH) || !Inside(sx, sy, srcW, srcH)) continue;
      const uint8_t p = src[sy * srcW + sx];
      if (key >= 0 && p == key) continue;
      dst[dy * dstW + dx] = p;
    }
  }
}

// Scans row by row from the top. The expected rows are packed, while the actual ones are pitch
// bytes apart; bytes past the width are not compared.
std::string FirstDifference(const std::vector<uint8_t>& expected, const uint8_t* actual,
                            int32_t width, int32_t height, int32_t pitch) {
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t e = expected[static_cast<size_t>(y) * width + x];
      const uint8_t a = actual[static_cast<size_t>(y) * pitch + x];
      if (e != a) {
        std::ostringstream out;
        // Widened to int because a uint8_t would print as a character.
        out << "first difference at (" << x << ", " << y << "): expected " << int{e} << ", got "
            << int{a};
        return out.str();
      }
    }
  }
  return "";
}

}  // namespace qd::testing
