// The drawing component: 8-bit surfaces under one palette, copies, flip and the step timer.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/game_state.h"

namespace qd {

// A decoded picture: 8-bit indexes with its own colour table.
struct Bitmap {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;  // width * height indexes, rows top to bottom
  PaletteEntry colors[256];     // the picture's own colours (flags unused)
};

// Surface 0 is the back buffer; palettes and surfaces are handles above 0.
class DrawComponent {
 public:
  virtual ~DrawComponent() = default;

  // Starts the 800x600 display; returns 0 on failure.
  virtual int32_t ddInit(int32_t window, int32_t width, int32_t height, int32_t flags) = 0;
  // Releases every surface and palette; the desktop returns.
  virtual void ddQuit() = 0;
  // Makes a palette of 256 entries.
  virtual int32_t ddCreatePalette(const PaletteEntry (&entries)[256]) = 0;
  // Shows every surface through the given palette.
  virtual void ddSetPalette(int32_t surface, int32_t palette) = 0;
  // A surface of the picture's size holding the picture mapped into the game palette;
  // its transparent colour is the colour of its top-left pixel.
  virtual int32_t ddCreateSurfaceFromBitmap(const Bitmap& bitmap) = 0;
  // The same surface, made by taking over the picture's pixels where the component can instead
  // of copying them (the picture is not needed afterwards); the bitmap is left unusable.
  virtual int32_t CreateSurfaceTakingBitmap(Bitmap&& bitmap) {
    return ddCreateSurfaceFromBitmap(bitmap);
  }
  // An empty off-screen surface.
  virtual int32_t ddCreateSurface(int32_t width, int32_t height) = 0;
  // The value ddClear needs for an RGB colour (the game asks only for black).
  virtual int32_t ddColor(int32_t rgb) = 0;
  // Fills the whole surface.
  virtual void ddClear(int32_t surface, int32_t color) = 0;
  // Copies the w x h source rectangle unscaled to (x, y), skipping the source's
  // transparent colour when asked; clipped to both surfaces.
  virtual void ddBltFast(int32_t dest, int32_t x, int32_t y, int32_t w, int32_t h, int32_t src,
                         int32_t srcX, int32_t srcY, bool transparent) = 0;
  // The same effect as ddBltFast.
  virtual void ddBitBlt(int32_t dest, int32_t x, int32_t y, int32_t w, int32_t h, int32_t src,
                        int32_t srcX, int32_t srcY, bool transparent) = 0;
  // Scales the source rectangle to the destination rectangle (nearest neighbour).
  virtual void ddStretchBlt(int32_t dest, int32_t x, int32_t y, int32_t w, int32_t h, int32_t src,
                            int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH,
                            bool transparent) = 0;
  // Makes the back buffer visible.
  virtual void ddFlip() = 0;
  // Starts timing a period of that many milliseconds.
  virtual void SetTimeKeeper(int32_t ms) = 0;
  // Returns once the period has elapsed since the last SetTimeKeeper or WaitTimeElapsed;
  // a late step is not made up later.
  virtual void WaitTimeElapsed() = 0;
};

}  // namespace qd
