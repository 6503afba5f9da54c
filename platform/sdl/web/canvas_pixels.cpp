// The window's own pixels in a browser page: a buffer in the program's memory, in the
// canvas' RGBA order, put on the canvas whole by web/canvas.js. SDL's window surface would
// copy it pixel by pixel in JavaScript instead, several milliseconds a frame.
#include <emscripten.h>

#include <cstddef>
#include <vector>

#include "platform/sdl/window_pixels.h"

extern "C" {
void qd_canvas_size(int* w, int* h);  // canvas.js
// started: when the frame's pixels were taken for writing, for the page's present timing.
void qd_canvas_show(const void* pixels, int width, int height, int x, int y, int w, int h,
                    double started);
}

namespace qd {
namespace {

// The page has one canvas, so one buffer; it is made again only when the canvas' size changes.
struct CanvasPixels {
  std::vector<uint32_t> pixels;
  int w = 0;
  int h = 0;
  double lockedAt = 0;  // performance.now() of the last lock
};

CanvasPixels& Canvas() {
  static CanvasPixels canvas;
  return canvas;
}

}  // namespace

bool LockWindowPixels(SDL_Window* /*window*/, WindowPixels& out) {
  CanvasPixels& c = Canvas();
  int w = 0, h = 0;
  qd_canvas_size(&w, &h);
  if (w <= 0 || h <= 0) return false;
  if (w != c.w || h != c.h) {
    c.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    c.w = w;
    c.h = h;
  }
  out.pixels = reinterpret_cast<uint8_t*>(c.pixels.data());
  out.pitch = w * 4;
  out.w = w;
  out.h = h;
  out.identity = c.pixels.data();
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
  qd_canvas_show(c.pixels.data(), c.w, c.h, r.x, r.y, r.w, r.h, c.lockedAt);
}

void WindowPixelSize(SDL_Window* /*window*/, int& w, int& h) {
  qd_canvas_size(&w, &h);
}

}  // namespace qd
