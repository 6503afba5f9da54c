// Synthetic pictures of the real sizes for the platform benchmarks.
#pragma once

#include "platform/draw.h"

namespace qd::bench {

// A palette of distinct colours; index 0 is black, 1 pure blue, 2 white.
void SyntheticPalette(PaletteEntry (&p)[256]);

// An opaque picture of shaded bands (backgrounds, digits, banners).
Bitmap Background(int32_t w, int32_t h);
// Mostly pure blue (transparent) with a few rail-like bands, like the track overlay.
Bitmap RailOverlay(int32_t w, int32_t h);
// A shaded disc on white, like the ball.
Bitmap Ball(int32_t size);
// The ghost's shape on white: a rim and diagonal bars 14 wide every 40 inside it.
Bitmap GhostRing(int32_t size);
// Glyphs on pure blue, like the gauge and the marks.
Bitmap Glyphs(int32_t w, int32_t h);

}  // namespace qd::bench
