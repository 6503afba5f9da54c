// Where the game's picture sits in a window of any size.
#include "platform/sdl/display_fit.h"

#include <algorithm>
#include <cmath>

namespace qd {

// Maps between a picture and an output of another size. FitPicture centres the picture at its own
// aspect, and WindowToGame feeds that rectangle to WindowToPicture, which turns a pointer position
// back into a picture pixel. WarningPlacement prefers whole-number scaling and falls back to
// FitPicture. Sizes of zero or less yield an empty rectangle, the origin or scale 1, so no
// division by zero occurs.
FitRect FitPicture(int32_t outW, int32_t outH, int32_t picW, int32_t picH) {
  if (outW <= 0 || outH <= 0 || picW <= 0 || picH <= 0) return FitRect{};
  FitRect fit;
  // Compare outW / outH with picW / picH without rounding.
  if (int64_t{outW} * picH <= int64_t{outH} * picW) {
    fit.w = outW;
    fit.h = static_cast<int32_t>(int64_t{outW} * picH / picW);
  } else {
    fit.h = outH;
    // A 640x480 picture in 1920x1080 gets h = 1080 and w = 1440, so x becomes 240.
    fit.w = static_cast<int32_t>(int64_t{outH} * picW / picH);
  }
  fit.x = (outW - fit.w) / 2;
  fit.y = (outH - fit.h) / 2;
  return fit;
}

int32_t IntegerScale(const FitRect& fit, int32_t picW, int32_t picH) {
  if (picW <= 0 || picH <= 0) return 1;
  // The smaller quotient suits both sides; a fit smaller than the picture still gives 1.
  return std::max(1, std::min(fit.w / picW, fit.h / picH));
}

int32_t WindowedScale(int32_t usableW, int32_t usableH, int32_t picW, int32_t picH) {
  if (picW <= 0 || picH <= 0) return 1;
  const int64_t roomW = int64_t{usableW} * 9 / 10;
  const int64_t roomH = int64_t{usableH} * 9 / 10;
  return static_cast<int32_t>(std::max<int64_t>(1, std::min(roomW / picW, roomH / picH)));
}

GamePoint WindowToGame(float wx, float wy, int32_t winW, int32_t winH, int32_t outW, int32_t outH,
                       int32_t picW, int32_t picH) {
  return WindowToPicture(wx, wy, winW, winH, outW, outH, FitPicture(outW, outH, picW, picH), picW,
                         picH);
}

GamePoint WindowToPicture(float wx, float wy, int32_t winW, int32_t winH, int32_t outW,
                          int32_t outH, const FitRect& at, int32_t picW, int32_t picH) {
  if (winW <= 0 || winH <= 0 || at.w <= 0 || at.h <= 0) return GamePoint{};
  // Window units become output pixels first, because the rectangle is measured in those.
  const float px = wx * static_cast<float>(outW) / static_cast<float>(winW);
  const float py = wy * static_cast<float>(outH) / static_cast<float>(winH);
  GamePoint p;
  p.x = (px - static_cast<float>(at.x)) * static_cast<float>(picW) / static_cast<float>(at.w);
  p.y = (py - static_cast<float>(at.y)) * static_cast<float>(picH) / static_cast<float>(at.h);
  // The game sees whole pixels: the one under the pointer.
  p.x = std::clamp(std::floor(p.x), 0.0f, static_cast<float>(picW - 1));
  // The last valid row is picH - 1: for a height of 480, a result of 480 becomes 479.
  p.y = std::clamp(std::floor(p.y), 0.0f, static_cast<float>(picH - 1));
  return p;
}

FitRect WarningPlacement(int32_t outW, int32_t outH, int32_t winW, int32_t winH, int32_t picW,
                         int32_t picH) {
  if (outW <= 0 || outH <= 0 || winW <= 0 || winH <= 0 || picW <= 0 || picH <= 0) {
    return FitRect{};
  }
  // Output 2560x1440 for a 1280x720 window gives k = 2.
  const int32_t k = std::max(1, std::min(outW / winW, outH / winH));
  if (int64_t{picW} * k > outW || int64_t{picH} * k > outH)
    return FitPicture(outW, outH, picW, picH);
  FitRect at;
  at.w = picW * k;
  at.h = picH * k;
  at.x = (outW - at.w) / 2;
  at.y = (outH - at.h) / 2;
  return at;
}

}  // namespace qd
