// The game's window: fullscreen on the desktop, the 800x600 picture scaled sharply into it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/pixels.h"
#include "platform/sdl/display_fit.h"

namespace qd {

struct SdlWindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct SdlRendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct SdlTextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using SdlTexturePtr = std::unique_ptr<SDL_Texture, SdlTextureDeleter>;

// How the picture reaches the screen.
enum class RendererKind { Accelerated, Software };

class SdlWindow {
 public:
  // The next Open makes a window of the picture's size instead of covering the desktop.
  void StartWindowed(bool windowed) { startWindowed_ = windowed; }
  // Opens the window fullscreen on the desktop with a renderer and the picture's texture.
  bool Open(int32_t picW, int32_t picH, RendererKind kind, std::string& error);
  // Destroys the window and all that belongs to it.
  void Close();
  bool IsOpen() const { return window_ != nullptr; }

  // Converts the 8-bit picture through the palette and shows it.
  void Present(PixelView picture, const uint32_t (&argb)[256]);
  // Between fullscreen on the desktop and a window.
  void ToggleFullscreen();
  // A pointer position of a window event in picture pixels.
  GamePoint ToGame(int32_t windowX, int32_t windowY) const;

  SDL_Window* Handle() const { return window_.get(); }
  uint32_t Id() const { return window_ ? SDL_GetWindowID(window_.get()) : 0; }
  // The renderer SDL gave us ("software", "opengl", ...).
  std::string RendererName() const;

 private:
  void UpdateGeometry();
  // Whether the renderer is OpenGL drawn by the processor (no graphics card).
  bool OnSoftwareGl() const;

  std::unique_ptr<SDL_Window, SdlWindowDeleter> window_;
  std::unique_ptr<SDL_Renderer, SdlRendererDeleter> renderer_;
  SdlTexturePtr picture_;  // the picture at its own size, streamed each frame
  SdlTexturePtr scaled_;   // the picture at a whole-number scale, when that helps
  int32_t picW_ = 0;
  int32_t picH_ = 0;
  int32_t outW_ = -1;
  int32_t outH_ = -1;
  FitRect fit_;
  bool startWindowed_ = false;
};

}  // namespace qd
