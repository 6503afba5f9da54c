// Helpers of the asset tests: decoding carried pictures and reading the game palette.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "assets/assets.h"
#include "tools/assetgen/palette_layout.h"

namespace qd::testing {

// The carried picture decoded; fails the test when it cannot be.
inline Bitmap LoadPicture(const std::string& name) {
  Bitmap b;
  EXPECT_TRUE(DecodePicture(FindCarried(name), b)) << name;
  return b;
}

inline uint8_t At(const Bitmap& b, int x, int y) {
  return b.pixels[size_t(y) * size_t(b.width) + size_t(x)];
}

// Counts the pixels of a rectangle that differ from the given index.
inline int CountOther(const Bitmap& b, int x, int y, int w, int h, uint8_t index) {
  int n = 0;
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) n += At(b, i, j) != index;
  }
  return n;
}

// True when the index is a colour of the track (silver rails or the red lift).
inline bool IsTrackColour(uint8_t index) {
  return art::kRail.Holds(index) || art::kLift.Holds(index);
}

}  // namespace qd::testing
