// Plain 8-bit pixel views and the exact, clipped copies every surface uses.
#pragma once

#include <cstdint>

#include "shell/game_state.h"

namespace qd {

// A rectangle of 8-bit pixels; pitch is the distance in bytes between rows.
struct PixelView {
  uint8_t* pixels = nullptr;
  int32_t pitch = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// Colour key meaning "copy every pixel".
constexpr int kNoKey = -1;

// Fills every pixel of the view.
void FillPixels(PixelView dst, uint8_t color);

// Copies the w x h rectangle at (sx, sy) of src to (x, y) of dst, unscaled. Pixels equal to
// key (0..255) are skipped. Clipped to both views: nothing is written outside dst and
// nothing is read outside src.
void CopyPixels(PixelView dst, int32_t x, int32_t y, int32_t w, int32_t h, PixelView src,
                int32_t sx, int32_t sy, int key);

// Nearest-neighbour scaled copy of the (sx, sy, sw, sh) rectangle of src onto the
// (x, y, w, h) rectangle of dst, skipping key. Clipped like CopyPixels; a source pixel
// outside src is never read (that destination pixel is left alone).
void StretchPixels(PixelView dst, int32_t x, int32_t y, int32_t w, int32_t h, PixelView src,
                   int32_t sx, int32_t sy, int32_t sw, int32_t sh, int key);

// The index of the palette entry nearest to (r, g, b); the lowest index wins a tie.
uint8_t NearestColor(const PaletteEntry (&palette)[256], uint8_t r, uint8_t g, uint8_t b);

}  // namespace qd
