// The window's own pixels on a desktop: the SDL window surface.
#include "platform/sdl/window_pixels.h"

namespace qd {

bool LockWindowPixels(SDL_Window* window, int32_t /*picW*/, int32_t /*picH*/, WindowPixels& out) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface || surface->format->BytesPerPixel != 4) return false;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  out.pixels = static_cast<uint8_t*>(surface->pixels);
  out.pitch = surface->pitch;
  out.w = surface->w;
  out.h = surface->h;
  // SDL makes the surface anew after every size change of the window.
  out.identity = surface;
  return true;
}

void UnlockWindowPixels(SDL_Window* window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface && SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

uint32_t WindowPixelColor(SDL_Window* window, uint8_t r, uint8_t g, uint8_t b) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  return surface ? SDL_MapRGB(surface->format, r, g, b) : 0;
}

void ShowWindowPixels(SDL_Window* window, const SDL_Rect* rect) {
  if (rect) {
    SDL_UpdateWindowSurfaceRects(window, rect, 1);
  } else {
    SDL_UpdateWindowSurface(window);
  }
}

void WindowPixelSize(SDL_Window* window, int& w, int& h) {
  SDL_GetWindowSizeInPixels(window, &w, &h);
}

}  // namespace qd
