// The game's window: fullscreen on the desktop, the picture scaled sharply into it.
#include "platform/sdl/sdl_window.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/sdl/renderer_device.h"
#include "platform/sdl/window_pixels.h"
#include "platform/system.h"
#include "shell/warnings.h"

namespace qd {

int DisplayOf(SDL_Window* window) {
  const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
  return display < 0 ? 0 : display;
}

namespace {

SDL_Rect DesktopBounds(SDL_Window* window, int32_t picW, int32_t picH) {
  SDL_Rect desktop{0, 0, picW, picH};
  SDL_GetDisplayBounds(DisplayOf(window), &desktop);
  return desktop;
}

// The part of the window's display that panels leave free.
SDL_Rect UsableBounds(SDL_Window* window, int32_t picW, int32_t picH) {
  SDL_Rect usable = DesktopBounds(window, picW, picH);
  SDL_GetDisplayUsableBounds(DisplayOf(window), &usable);
  return usable;
}

}  // namespace

RendererKind RendererKindFromName(const char* name) {
  if (name == nullptr) return RendererKind::Automatic;
  if (std::strcmp(name, "software") == 0) return RendererKind::Software;
  if (std::strcmp(name, "accelerated") == 0) return RendererKind::Accelerated;
  return RendererKind::Automatic;
}

RendererKind ChooseRenderer(RendererKind asked, const RendererFound& found) {
  if (asked != RendererKind::Automatic) return asked;
  // SDL's own software renderer, or a device that is a software rasterizer behind Direct3D,
  // OpenGL or any other back end: the processor draws either way, and writing the window's
  // pixels directly is faster and far smaller.
  const bool processor =
      !found.made || found.backEnd == "software" || IsSoftwareRasterizer(found.device);
  return processor ? RendererKind::Software : RendererKind::Accelerated;
}

bool SdlWindow::Open(int32_t picW, int32_t picH, RendererKind kind, std::string& error) {
  Close();
  // With no graphics device at all, OpenGL would only be Mesa drawing on the processor.
  if (kind == RendererKind::Automatic && !HasGraphicsDevice()) kind = RendererKind::Software;
  picW_ = picW;
  picH_ = picH;
  kept_.assign(static_cast<size_t>(picW) * static_cast<size_t>(picH), 0);
  std::memset(keptArgb_, 0, sizeof keptArgb_);
  mappedFresh_ = false;
  Uint32 flags = SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
  // Made at the desktop's size at its corner, so that it covers the screen even where no
  // window manager carries out the fullscreen request (a bare X server).
  SDL_Rect desktop = DesktopBounds(nullptr, picW, picH);
  if (startWindowed_) {
    flags &= ~Uint32(SDL_WINDOW_FULLSCREEN_DESKTOP);
    const SDL_Rect usable = UsableBounds(nullptr, picW, picH);
    const int32_t k = WindowedScale(usable.w, usable.h, picW, picH);
    desktop =
        SDL_Rect{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), k * picW, k * picH};
  }
  window_.reset(SDL_CreateWindow(kGameCaption, desktop.x, desktop.y, desktop.w, desktop.h, flags));
  if (!window_) {
    error = SDL_GetError();
    return false;
  }
  outW_ = outH_ = -1;
  if (kind == RendererKind::Software) {
    // The processor's path: the palette and the enlargement written straight into the
    // window's own pixels; no renderer may own the window then.
    WindowPixels pixels;
    if (LockWindowPixels(window_.get(), picW, picH, pixels)) {
      UnlockWindowPixels(window_.get());
      Show(true);
      return true;
    }
    // A surface of another depth (16-bit desktops): SDL's software renderer converts.
    pixelsId_ = nullptr;
  }
  const Uint32 wanted =
      kind == RendererKind::Software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, wanted | SDL_RENDERER_TARGETTEXTURE));
  // Only the automatic choice asks what stands behind the renderer (under Wine that takes a
  // second OpenGL context).
  if (kind == RendererKind::Automatic &&
      ChooseRenderer(kind, FindRenderer(renderer_.get())) == RendererKind::Software) {
    return Open(picW, picH, RendererKind::Software, error);
  }
  if (!renderer_) {
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  }
  if (renderer_) {
    picture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, picW, picH));
  }
  if (!renderer_ || !picture_) {
    error = SDL_GetError();
    Close();
    return false;
  }
  UpdateGeometry();
  return true;
}

void SdlWindow::Close() {
  scaled_.reset();
  picture_.reset();
  renderer_.reset();
  pixelsId_ = nullptr;
  window_.reset();
}

void SdlWindow::Present(PixelView picture, const uint32_t (&argb)[256]) {
  if (!window_ || picture.width != picW_ || picture.height != picH_) return;
  for (int32_t y = 0; y < picH_; ++y) {
    std::memcpy(kept_.data() + static_cast<size_t>(y) * picW_,
                picture.pixels + static_cast<ptrdiff_t>(y) * picture.pitch,
                static_cast<size_t>(picW_));
  }
  if (std::memcmp(keptArgb_, argb, sizeof keptArgb_) != 0) {
    std::memcpy(keptArgb_, argb, sizeof keptArgb_);
    mappedFresh_ = false;
  }
  Show(false);
}

void SdlWindow::Repaint() {
  if (window_) Show(true);
}

void SdlWindow::Show(bool whole) {
  if (renderer_) {
    ShowWithRenderer();
  } else {
    ShowOnSurface(whole);
  }
}

void SdlWindow::ShowOnSurface(bool whole) {
  SDL_Window* window = window_.get();
  WindowPixels out;
  if (!LockWindowPixels(window, picW_, picH_, out)) return;
  // New pixels (after a size change of the window) hold nothing of ours, so they get the
  // bars and the picture whole.
  if (out.identity != pixelsId_ || out.w != outW_ || out.h != outH_) {
    pixelsId_ = out.identity;
    outW_ = out.w;
    outH_ = out.h;
    fit_ = FitPicture(out.w, out.h, picW_, picH_);
    enlarger_.Prepare(picW_, picH_, fit_.w, fit_.h);
    whole = true;
    mappedFresh_ = false;
  }
  // The palette changes only between scenes: it is mapped again only then.
  if (!mappedFresh_) {
    for (int i = 0; i < 256; ++i) {
      const uint32_t c = keptArgb_[i];
      mapped_[i] = WindowPixelColor(window, static_cast<uint8_t>(c >> 16),
                                    static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c));
    }
    mappedFresh_ = true;
  }
  if (whole) {
    const uint32_t black = WindowPixelColor(window, 0, 0, 0);
    for (int32_t y = 0; y < out.h; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(out.pixels + static_cast<ptrdiff_t>(y) * out.pitch);
      std::fill(row, row + out.w, black);
    }
  }
  const PixelView picture{kept_.data(), picW_, picW_, picH_};
  uint8_t* origin =
      out.pixels + static_cast<ptrdiff_t>(fit_.y) * out.pitch + static_cast<ptrdiff_t>(fit_.x) * 4;
  enlarger_.Run(picture, mapped_, origin, out.pitch);
  UnlockWindowPixels(window);
  if (whole) {
    ShowWindowPixels(window, nullptr);
  } else {
    // Only the picture changes between frames; the bars stay as they were drawn.
    const SDL_Rect rect{fit_.x, fit_.y, fit_.w, fit_.h};
    ShowWindowPixels(window, &rect);
  }
}

void SdlWindow::ShowWithRenderer() {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(picture_.get(), nullptr, &pixels, &pitch) == 0) {
    ConvertPixels(PixelView{kept_.data(), picW_, picW_, picH_}, keptArgb_,
                  static_cast<uint32_t*>(pixels), pitch);
    SDL_UnlockTexture(picture_.get());
  }
  UpdateGeometry();
  SDL_Renderer* r = renderer_.get();
  if (scaled_) {
    // Whole-number nearest-neighbour enlargement first, so the final smooth fit only has
    // to bridge the small remainder and the pixels stay sharp.
    SDL_SetRenderTarget(r, scaled_.get());
    SDL_RenderCopy(r, picture_.get(), nullptr, nullptr);
    SDL_SetRenderTarget(r, nullptr);
  }
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  const SDL_Rect dst{fit_.x, fit_.y, fit_.w, fit_.h};
  SDL_RenderCopy(r, scaled_ ? scaled_.get() : picture_.get(), nullptr, &dst);
  SDL_RenderPresent(r);
}

void SdlWindow::ToggleFullscreen() {
  if (!window_) return;
  SDL_Window* window = window_.get();
  const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  if (fullscreen) {
    SDL_SetWindowFullscreen(window, 0);
    const SDL_Rect usable = UsableBounds(window, picW_, picH_);
    const int32_t k = WindowedScale(usable.w, usable.h, picW_, picH_);
    SDL_SetWindowSize(window, k * picW_, k * picH_);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  } else {
    // Placed over the whole desktop first: without a window manager nobody else does it.
    const SDL_Rect desktop = DesktopBounds(window, picW_, picH_);
    SDL_SetWindowPosition(window, desktop.x, desktop.y);
    SDL_SetWindowSize(window, desktop.w, desktop.h);
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  Repaint();
}

void SdlWindow::OutputSize(int& w, int& h) const {
  w = h = 0;
  if (renderer_) {
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  } else if (window_) {
    WindowPixelSize(window_.get(), w, h);
  }
}

GamePoint SdlWindow::ToGame(int32_t windowX, int32_t windowY) const {
  if (!window_) return GamePoint{};
  int winW = 0, winH = 0, outW = 0, outH = 0;
  SDL_GetWindowSize(window_.get(), &winW, &winH);
  OutputSize(outW, outH);
  return WindowToGame(static_cast<float>(windowX), static_cast<float>(windowY), winW, winH, outW,
                      outH, picW_, picH_);
}

std::string SdlWindow::RendererName() const {
  if (OnWindowSurface()) return "window surface";
  SDL_RendererInfo info{};
  if (!renderer_ || SDL_GetRendererInfo(renderer_.get(), &info) != 0) return "";
  return info.name;
}

void SdlWindow::UpdateGeometry() {
  int w = 0, h = 0;
  OutputSize(w, h);
  if (w == outW_ && h == outH_) return;
  outW_ = w;
  outH_ = h;
  fit_ = FitPicture(w, h, picW_, picH_);
  const int32_t k = IntegerScale(fit_, picW_, picH_);
  const bool exact = fit_.w == k * picW_ && fit_.h == k * picH_;
  scaled_.reset();
  if (k >= 2 && !exact) {
    scaled_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_TARGET, k * picW_, k * picH_));
  }
  if (scaled_) {
    SDL_SetTextureScaleMode(picture_.get(), SDL_ScaleModeNearest);
    SDL_SetTextureScaleMode(scaled_.get(), SDL_ScaleModeLinear);
  } else {
    SDL_SetTextureScaleMode(picture_.get(), exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  }
}

}  // namespace qd
