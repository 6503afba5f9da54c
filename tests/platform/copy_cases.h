// Copy cases shared by the plain pixel tests and the SDL drawing tests, with the reference
// rule every copy must follow pixel by pixel.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/pixels.h"

namespace qd::testing {

// Pictures of known content: a deterministic noise of indexes in which the colour key (the
// top-left pixel) appears often enough to matter.
std::vector<uint8_t> NoisePicture(int32_t width, int32_t height, uint32_t seed);

inline PixelView ViewOf(std::vector<uint8_t>& pixels, int32_t width, int32_t height) {
  return PixelView{pixels.data(), width, width, height};
}

struct CopyCase {
  const char* name;
  int32_t dstW, dstH;  // destination picture
  int32_t srcW, srcH;  // source picture
  int32_t x, y, w, h;  // destination rectangle
  int32_t sx, sy;      // source corner
  int32_t sw, sh;      // source size of a stretched copy (unused by plain copies)
  bool keyed;
};

// Test output names a case by its name.
inline void PrintTo(const CopyCase& c, std::ostream* os) {
  *os << c.name;
}

// Plain copies: opaque and keyed, at every edge and corner, outside, empty, negative.
const std::vector<CopyCase>& PlainCopyCases();
// Stretched copies: sizes 1..600, the ball above the top edge, clipped sources.
const std::vector<CopyCase>& StretchCases();

// The rule, pixel by pixel: destination pixel (x+i, y+j) takes source pixel (sx+i, sy+j)
// when both lie inside their pictures and the source pixel is not the key.
void ReferenceCopy(std::vector<uint8_t>& dst, int32_t dstW, int32_t dstH,
                   const std::vector<uint8_t>& src, int32_t srcW, int32_t srcH, const CopyCase& c,
                   int key);
// The same for a stretch: source pixel (sx + i*sw/w, sy + j*sh/h), division truncated.
void ReferenceStretch(std::vector<uint8_t>& dst, int32_t dstW, int32_t dstH,
                      const std::vector<uint8_t>& src, int32_t srcW, int32_t srcH,
                      const CopyCase& c, int key);

// Where two pictures first differ, as text ("" when equal).
std::string FirstDifference(const std::vector<uint8_t>& expected, const uint8_t* actual,
                            int32_t width, int32_t height, int32_t pitch);

}  // namespace qd::testing
