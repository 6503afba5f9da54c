// The SDL platform's event pump: SDL events to the game's key, mouse and close handlers.
#include "platform/sdl/sdl_platform.h"

namespace qd {
namespace {

// The idle wait of the title screen wakes at least this often.
constexpr int kIdleWaitMs = 20;

}  // namespace

void SdlPlatform::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Deliver(event);
}

void SdlPlatform::WaitForEvent() {
  // Without an event structure SDL only looks: the event stays queued for the next pump.
  SDL_WaitEventTimeout(nullptr, kIdleWaitMs);
}

void SdlPlatform::Deliver(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:  // also what closing the one window turns into
      if (sink_) sink_->CloseRequested();
      break;
    case SDL_KEYDOWN:
      DeliverKey(event.key);
      break;
    case SDL_MOUSEBUTTONDOWN:
      DeliverButton(event.button);
      break;
    case SDL_WINDOWEVENT:
      DeliverWindowEvent(event.window);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERAXISMOTION:
      pads_.Deliver(event, sink_);
      break;
    default:
      break;
  }
}

void SdlPlatform::DeliverKey(const SDL_KeyboardEvent& key) {
  if (IsFullscreenToggle(key)) {
    if (!key.repeat) window_.ToggleFullscreen();
    return;
  }
  if (IsScreenshotKey(key)) {
    if (!key.repeat) TakeScreenshot();
    return;
  }
  const int16_t code = VirtualKeyFromSdl(key.keysym.sym);
  if (code != 0 && sink_) sink_->KeyDown(code, ShiftMaskFromSdl(key.keysym.mod));
}

void SdlPlatform::DeliverButton(const SDL_MouseButtonEvent& button) {
  if (!focusClicks_.IsGameClick(button.timestamp)) return;
  const int16_t code = ButtonFromSdl(button.button);
  if (code == 0 || !sink_) return;
  const GamePoint p = window_.ToGame(button.x, button.y);
  sink_->MouseDown(code, ShiftMaskFromSdl(static_cast<uint16_t>(SDL_GetModState())), p.x, p.y);
}

void SdlPlatform::DeliverWindowEvent(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focusClicks_.FocusGained(window.timestamp);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focusClicks_.FocusLost();
      break;
    default:
      break;
  }
}

void SdlPlatform::TakeScreenshot() {
  // Every pump that delivers a key comes after a whole frame was flipped, so the back buffer
  // holds the picture on screen.
  screenshots_.Take(surfaces_.View(0), surfaces_.Argb());
}

}  // namespace qd
