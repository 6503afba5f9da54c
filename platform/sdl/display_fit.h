// Where the game's picture sits in a window of any size, and the way back for the mouse.
#pragma once

#include <cstdint>

namespace qd {

struct FitRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t w = 0;
  int32_t h = 0;
};

// The largest rectangle of the picture's aspect that fits the output, centred (black bars
// fill the rest).
FitRect FitPicture(int32_t outW, int32_t outH, int32_t picW, int32_t picH);

// The largest whole-number scale of the picture that is not larger than the fit (at least 1).
int32_t IntegerScale(const FitRect& fit, int32_t picW, int32_t picH);

// The whole-number scale of the picture for a window on a desktop whose usable area (without
// panels) is usableW x usableH: the largest that leaves a tenth of it free for the window's
// frame and the panels, at least 1.
int32_t WindowedScale(int32_t usableW, int32_t usableH, int32_t picW, int32_t picH);

struct GamePoint {
  float x = 0;
  float y = 0;
};

// A pointer position in window coordinates to picture pixels: the window is winW x winH in
// its own units and outW x outH in output pixels (they differ on high-density screens).
// The result is the whole pixel under the pointer; points on the bars are moved to the
// nearest edge of the picture.
GamePoint WindowToGame(float wx, float wy, int32_t winW, int32_t winH, int32_t outW, int32_t outH,
                       int32_t picW, int32_t picH);

// The same for a picture shown at `at` (output pixels); points beyond it are moved to its
// nearest edge.
GamePoint WindowToPicture(float wx, float wy, int32_t winW, int32_t winH, int32_t outW,
                          int32_t outH, const FitRect& at, int32_t picW, int32_t picH);

// Where a warning's picture sits in its window, which may be larger than the picture (a
// browser page's canvas): as large as on a desktop, at the whole number of output pixels per
// window unit, centred on black; shrunk to the fit when that would not fit. Never stretched.
FitRect WarningPlacement(int32_t outW, int32_t outH, int32_t winW, int32_t winH, int32_t picW,
                         int32_t picH);

}  // namespace qd
