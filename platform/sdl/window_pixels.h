// The window's own 32-bit pixels, which the processor's path writes the picture into.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace qd {

struct WindowPixels {
  uint8_t* pixels = nullptr;
  int32_t pitch = 0;
  int32_t w = 0;
  int32_t h = 0;
  // Changes whenever the pixels are made anew (they then hold nothing of ours).
  const void* identity = nullptr;
};

// Locks the window's pixels for writing a picture of picW x picH; false when the window has
// none of 32 bits. The pixels are the window's whole output, or (in a browser page) the
// picture at its largest whole-number scale, which the page then fits smoothly into the
// window with black bars.
bool LockWindowPixels(SDL_Window* window, int32_t picW, int32_t picH, WindowPixels& out);
void UnlockWindowPixels(SDL_Window* window);
// A colour in the format of the window's pixels.
uint32_t WindowPixelColor(SDL_Window* window, uint8_t r, uint8_t g, uint8_t b);
// Shows the written pixels: the rectangle, or all of them when rect is null.
void ShowWindowPixels(SDL_Window* window, const SDL_Rect* rect);
// The size of the window's pixels (output pixels, which differ from the window's units on
// high-density screens).
void WindowPixelSize(SDL_Window* window, int& w, int& h);

}  // namespace qd
