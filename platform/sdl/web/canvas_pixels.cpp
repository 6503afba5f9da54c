// The window's own pixels in a browser page: the picture at its largest whole-number scale in
// the program's memory, in the canvas' RGBA order. web/canvas.js puts them on the page in one
// piece and lets the browser fit them smoothly into the canvas (the same rule as on a
// desktop: a sharp whole-number enlargement, then a smooth fit of the rest, black bars).
// SDL's window surface would copy every pixel of the canvas in JavaScript instead.
#include <emscripten.h>

#include <cstddef>
#include <vector>

#include "platform/sdl/display_fit.h"
#include "platform/sdl/window_pixels.h"

extern "C" {
void qd_canvas_size(int* w, int* h);  // canvas.js
// Shows the rectangle x, y, w, h of the width x height pixels, fitted into the canvas at
// fitX, fitY, fitW, fitH; started: when the frame's pixels were taken, for the page's timing.
void qd_canvas_show(const void* pixels, int width, int height, int x, int y, int w, int h, int fitX,
                    int fitY, int fitW, int fitH, double started);
}

namespace qd {
namespace {

// The page has one canvas, so one buffer; it is made again only when the canvas' size changes.
struct CanvasPixels {
  std::vector<uint32_t> pixels;
  int w = 0;
  int h = 0;
  int canvasW = 0;
  int canvasH = 0;
  FitRect fit;
  int generation = 0;   // counts the changes of the canvas' size
  double lockedAt = 0;  // performance.now() of the last lock
};

CanvasPixels& Canvas() {
  static CanvasPixels canvas;
  return canvas;
}

}  // namespace

bool LockWindowPixels(SDL_Window* /*window*/, int32_t picW, int32_t picH, WindowPixels& out) {
  CanvasPixels& c = Canvas();
  int canvasW = 0, canvasH = 0;
  qd_canvas_size(&canvasW, &canvasH);
  if (canvasW <= 0 || canvasH <= 0 || picW <= 0 || picH <= 0) return false;
  if (canvasW != c.canvasW || canvasH != c.canvasH || c.pixels.empty()) {
    c.canvasW = canvasW;
    c.canvasH = canvasH;
    c.fit = FitPicture(canvasW, canvasH, picW, picH);
    const int32_t k = IntegerScale(c.fit, picW, picH);
    c.w = k * picW;
    c.h = k * picH;
    c.pixels.assign(static_cast<size_t>(c.w) * static_cast<size_t>(c.h), 0);
    ++c.generation;
  }
  out.pixels = reinterpret_cast<uint8_t*>(c.pixels.data());
  out.pitch = c.w * 4;
  out.w = c.w;
  out.h = c.h;
  // A new canvas size clears the canvas: the next picture is shown whole.
  out.identity = reinterpret_cast<const void*>(static_cast<uintptr_t>(c.generation));
  c.lockedAt = emscripten_get_now();
  return true;
}

void UnlockWindowPixels(SDL_Window* /*window*/) {}

uint32_t WindowPixelColor(SDL_Window* /*window*/, uint8_t r, uint8_t g, uint8_t b) {
  // The canvas' bytes are red, green, blue, alpha; always opaque.
  return uint32_t{r} | uint32_t{g} << 8 | uint32_t{b} << 16 | 0xFF000000u;
}

void ShowWindowPixels(SDL_Window* /*window*/, const SDL_Rect* rect) {
  const CanvasPixels& c = Canvas();
  if (c.pixels.empty()) return;
  const SDL_Rect all{0, 0, c.w, c.h};
  const SDL_Rect& r = rect ? *rect : all;
  qd_canvas_show(c.pixels.data(), c.w, c.h, r.x, r.y, r.w, r.h, c.fit.x, c.fit.y, c.fit.w, c.fit.h,
                 c.lockedAt);
}

void WindowPixelSize(SDL_Window* /*window*/, int& w, int& h) {
  // The pointer lands on the canvas, where the picture stands at the fit of its whole size.
  qd_canvas_size(&w, &h);
}

}  // namespace qd
