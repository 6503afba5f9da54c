// The SDL platform's event pump: SDL events to the game's key, mouse, close and dropped-file
// handlers.
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_touch.h"

#include "platform/sdl/leave_question.h"

namespace qd {
namespace {

// The idle wait of the title screen wakes at least this often.
constexpr int kIdleWaitMs = 20;

}  // namespace

void SdlPlatform::PumpEvents() {
  Trace(StepMark::PumpIn);
  SDL_Event event;
  while (SDL_PollEvent(&event)) Deliver(event);
  RepaintIfAsked();
  ComeForwardIfAsked();
  Trace(StepMark::PumpOut);
}

void SdlPlatform::WaitForEvent() {
  // Only a sequence waits on the step timer; the game idles here between them.
  SequenceRunning(false);
  // Without an event structure SDL only looks: the event stays queued for the next pump.
  SDL_WaitEventTimeout(nullptr, kIdleWaitMs);
  // When only window events are queued (uncovered, resized, shown), they are handled here so
  // that the window shows its picture while the game waits; anything else waits for the
  // pump, which keeps window and input events in their order.
  const int all = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
  const int windowOnly =
      SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
  if (all > 0 && all == windowOnly) {
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) == 1) {
      DeliverWindowEvent(event.window);
    }
    RepaintIfAsked();
  }
  ComeForwardIfAsked();
}

void SdlPlatform::ComeForwardIfAsked() {
  SDL_Window* window = window_.Handle();
  if (!instance_.TakeFrontRequest() || !window) return;
  if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window);
  SDL_RaiseWindow(window);
}

void SdlPlatform::RepaintIfAsked() {
  if (!repaintPending_) return;
  repaintPending_ = false;
  window_.Repaint();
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
    case SDL_DROPFILE:  // a file dragged onto the window and let go
    case SDL_DROPTEXT:
      DeliverDrop(event.drop);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERAXISMOTION:
      pads_.Deliver(event, sink_);
      break;
    case SDL_DISPLAYEVENT:          // a display changed its mode or was connected
    case SDL_RENDER_TARGETS_RESET:  // the graphics card lost the picture's textures
    case SDL_RENDER_DEVICE_RESET:
      repaintPending_ = true;
      break;
    default:
      if (const int16_t control = TouchControlOf(event)) {
        if (sink_) sink_->TouchControlDown(static_cast<TouchControl>(control));
      }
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

void SdlPlatform::DeliverDrop(const SDL_DropEvent& drop) {
  // SDL hands the path over for the receiver to free, whatever becomes of it.
  if (drop.type == SDL_DROPFILE && drop.file != nullptr && sink_) sink_->FileDropped(drop.file);
  SDL_free(drop.file);
}

void SdlPlatform::DeliverWindowEvent(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focusClicks_.FocusGained(window.timestamp);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focusClicks_.FocusLost();
      break;
    // The window's contents were lost, uncovered or changed size or scale: the picture is
    // shown again, also while the game waits for input and draws nothing.
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      repaintPending_ = true;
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
