// The game palette: 256 distinct colours laid out in the ramps of palette_layout.h.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "tools/assetgen/palette_layout.h"

namespace qd::art {

struct Rgb8 {
  uint8_t r, g, b;
};

using Palette = std::array<Rgb8, 256>;

// The game palette; every entry differs from every other.
const Palette& GamePalette();

// The entry of the ramp at brightness t (0 darkest .. 1 lightest).
uint8_t RampIndex(Ramp ramp, float t);

// Which entries a quantiser may choose: the whole palette minus the reserved ones.
struct Allowed {
  std::array<bool, 256> ok;
};

// Everything but the track ramps, the pure blue, white and the given key.
Allowed PaintColours(int key);

// Only the entries of the given ramps (lettering that must keep its colour).
Allowed OnlyRamps(std::initializer_list<Ramp> ramps);

// The allowed entry nearest to (r, g, b) in plain RGB distance; the lowest index wins ties.
uint8_t Nearest(const Allowed& allowed, float r, float g, float b);

}  // namespace qd::art
