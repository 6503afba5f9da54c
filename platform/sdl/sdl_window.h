// The game's window: fullscreen on the desktop, the 800x600 picture scaled sharply into it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/enlarge.h"
#include "platform/pixels.h"
#include "platform/sdl/display_fit.h"
#include "platform/sdl/renderer_device.h"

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

// The display the window is on; the first display, where the game opens, without a window.
int DisplayOf(SDL_Window* window);

// How the picture reaches the screen. Automatic takes the graphics card's renderer where a
// real one answers and the processor's path (Software) otherwise.
enum class RendererKind { Automatic, Accelerated, Software };

// The kind named by QD_RENDERER ("software", "accelerated"); Automatic for anything else.
RendererKind RendererKindFromName(const char* name);

// The way of presenting a window asked for `asked` keeps once SDL has made (or failed to make)
// its renderer: a forced kind stays; the automatic choice gives a missing renderer, or one the
// processor draws behind through whatever back end, to the processor's path (Software).
RendererKind ChooseRenderer(RendererKind asked, const RendererFound& found);

class SdlWindow {
 public:
  // The next Open makes a window (as Alt+Enter does) instead of covering the desktop.
  void StartWindowed(bool windowed) { startWindowed_ = windowed; }
  // Opens the window fullscreen on the desktop with the chosen way of presenting.
  bool Open(int32_t picW, int32_t picH, RendererKind kind, std::string& error);
  // Destroys the window and all that belongs to it.
  void Close();
  bool IsOpen() const { return window_ != nullptr; }

  // Keeps the 8-bit picture and its palette and shows them.
  void Present(PixelView picture, const uint32_t (&argb)[256]);
  // Shows the kept picture again, bars included: the window system has resized, uncovered or
  // recreated the window's contents.
  void Repaint();
  // Between fullscreen on the desktop and a centred window of a whole multiple of the picture.
  void ToggleFullscreen();
  // A pointer position of a window event in picture pixels.
  GamePoint ToGame(int32_t windowX, int32_t windowY) const;

  SDL_Window* Handle() const { return window_.get(); }
  uint32_t Id() const { return window_ ? SDL_GetWindowID(window_.get()) : 0; }
  // The way the picture is presented: "window surface" on the processor's path, else the
  // renderer SDL gave us ("opengl", "software", ...).
  std::string RendererName() const;
  // Whether the processor's path (the window's own surface) is in use.
  bool OnWindowSurface() const { return window_ && !renderer_; }
  // Where the picture stands in the window's pixels.
  FitRect PictureRect() const { return fit_; }

 private:
  void Show(bool whole);
  void ShowOnSurface(bool whole);
  void ShowWithRenderer();
  void UpdateGeometry();
  void OutputSize(int& w, int& h) const;

  std::unique_ptr<SDL_Window, SdlWindowDeleter> window_;
  // The graphics card's path.
  std::unique_ptr<SDL_Renderer, SdlRendererDeleter> renderer_;
  SdlTexturePtr picture_;  // the picture at its own size, streamed each frame
  SdlTexturePtr scaled_;   // the picture at a whole-number scale, when that helps
  int32_t outW_ = -1;
  int32_t outH_ = -1;
  // The processor's path: which of the window's own pixels were last written.
  const void* pixelsId_ = nullptr;
  Enlarger enlarger_;
  uint32_t mapped_[256] = {};  // the palette in the surface's pixel format
  bool mappedFresh_ = false;   // whether mapped_ holds keptArgb_ for this surface
  // The last picture presented, shown again whenever the window needs it.
  std::vector<uint8_t> kept_;
  uint32_t keptArgb_[256] = {};
  int32_t picW_ = 0;
  int32_t picH_ = 0;
  FitRect fit_;
  bool startWindowed_ = false;
};

}  // namespace qd
