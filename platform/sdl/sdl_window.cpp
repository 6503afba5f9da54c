// The game's window: fullscreen on the desktop, the picture scaled sharply into it.
#include "platform/sdl/sdl_window.h"

#include <sys/stat.h>

#include "shell/warnings.h"

namespace qd {
namespace {

bool HasGraphicsDevice() {
  struct stat info {};
  for (const char* node : {"/dev/dri", "/dev/nvidia0"}) {
    if (stat(node, &info) == 0) return true;
  }
  return false;
}

}  // namespace

bool SdlWindow::Open(int32_t picW, int32_t picH, RendererKind kind, std::string& error) {
  Close();
  // With no graphics device at all, OpenGL would only be Mesa drawing on the processor: go
  // straight to the software renderer instead of loading it first.
  if (kind == RendererKind::Accelerated && !HasGraphicsDevice()) kind = RendererKind::Software;
  picW_ = picW;
  picH_ = picH;
  Uint32 flags = SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
  // Made at the desktop's size at its corner, so that it covers the screen even where no
  // window manager carries out the fullscreen request (a bare X server).
  SDL_Rect desktop{0, 0, picW, picH};
  SDL_GetDisplayBounds(0, &desktop);
  if (startWindowed_) {
    flags &= ~Uint32(SDL_WINDOW_FULLSCREEN_DESKTOP);
    desktop = SDL_Rect{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), picW, picH};
  }
  window_.reset(SDL_CreateWindow(kGameCaption, desktop.x, desktop.y, desktop.w, desktop.h, flags));
  if (!window_) {
    error = SDL_GetError();
    return false;
  }
  const Uint32 wanted =
      kind == RendererKind::Accelerated ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE;
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, wanted | SDL_RENDERER_TARGETTEXTURE));
  if (kind == RendererKind::Accelerated && (!renderer_ || OnSoftwareGl())) {
    // Without a graphics card SDL's own software renderer is the faster and far smaller
    // way: measured on a 1920x1080 screen, 5 against 9 ms a step and 45 against 130 MB
    // with Mesa's llvmpipe.
    return Open(picW, picH, RendererKind::Software, error);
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
  outW_ = outH_ = -1;
  UpdateGeometry();
  return true;
}

void SdlWindow::Close() {
  scaled_.reset();
  picture_.reset();
  renderer_.reset();
  window_.reset();
}

void SdlWindow::Present(PixelView picture, const uint32_t (&argb)[256]) {
  if (!renderer_) return;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(picture_.get(), nullptr, &pixels, &pitch) == 0) {
    ConvertPixels(picture, argb, static_cast<uint32_t*>(pixels), pitch);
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
  const bool fullscreen = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
  if (fullscreen) {
    // A window of the picture's own size in the middle of the screen.
    SDL_SetWindowFullscreen(window_.get(), 0);
    SDL_SetWindowSize(window_.get(), picW_, picH_);
    SDL_SetWindowPosition(window_.get(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  } else {
    SDL_SetWindowFullscreen(window_.get(), SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
}

GamePoint SdlWindow::ToGame(int32_t windowX, int32_t windowY) const {
  if (!window_ || !renderer_) return GamePoint{};
  int winW = 0, winH = 0, outW = 0, outH = 0;
  SDL_GetWindowSize(window_.get(), &winW, &winH);
  SDL_GetRendererOutputSize(renderer_.get(), &outW, &outH);
  return WindowToGame(static_cast<float>(windowX), static_cast<float>(windowY), winW, winH, outW,
                      outH, picW_, picH_);
}

bool SdlWindow::OnSoftwareGl() const {
  if (RendererName().rfind("opengl", 0) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return false;
  const std::string gl(reinterpret_cast<const char*>(name));
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
    if (gl.find(soft) != std::string::npos) return true;
  }
  return false;
}

std::string SdlWindow::RendererName() const {
  SDL_RendererInfo info{};
  if (!renderer_ || SDL_GetRendererInfo(renderer_.get(), &info) != 0) return "";
  return info.name;
}

void SdlWindow::UpdateGeometry() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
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
