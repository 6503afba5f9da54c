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

// Which vector instructions a copy may use: the widest this processor has, or SSE2 alone (so
// the narrower path stays tested on machines that have wider ones).
enum class Vectors { Widest, Sse2 };

// Fills every pixel of the view.
void FillPixels(PixelView dst, uint8_t color);

// Copies the w x h rectangle at (sx, sy) of src to (x, y) of dst, unscaled. Pixels equal to
// key (0..255) are skipped. Clipped to both views: nothing is written outside dst and
// nothing is read outside src.
void CopyPixels(PixelView dst, int32_t x, int32_t y, int32_t w, int32_t h, PixelView src,
                int32_t sx, int32_t sy, int key);

// Nearest-neighbour scaled copy of the (sx, sy, sw, sh) rectangle of src onto the
// (x, y, w, h) rectangle of dst, skipping key. Clipped like CopyPixels; a source pixel
// outside src is never read (that destination pixel is left alone). Every choice of vectors
// gives the same pixels.
void StretchPixels(PixelView dst, int32_t x, int32_t y, int32_t w, int32_t h, PixelView src,
                   int32_t sx, int32_t sy, int32_t sw, int32_t sh, int key,
                   Vectors vectors = Vectors::Widest);

// The index of the palette entry nearest to (r, g, b); the lowest index wins a tie.
uint8_t NearestColor(const PaletteEntry (&palette)[256], uint8_t r, uint8_t g, uint8_t b);

// For each index of a picture's colour table, the index of the same colour in the game
// palette: the same index when the two entries agree, else the nearest colour.
void BuildColorMap(const PaletteEntry (&from)[256], const PaletteEntry (&to)[256],
                   uint8_t (&map)[256]);

// Replaces every pixel of the view by its entry in map.
void MapPixels(PixelView view, const uint8_t (&map)[256]);

// The palette as 32-bit 0xAARRGGBB values (alpha opaque), ready for ConvertPixels.
void PaletteToArgb(const PaletteEntry (&palette)[256], uint32_t (&argb)[256]);

// Writes each 8-bit pixel of src as its 32-bit colour into dst (src.width x src.height
// values, dstPitch bytes between rows).
void ConvertPixels(PixelView src, const uint32_t (&argb)[256], uint32_t* dst, int32_t dstPitch);

}  // namespace qd
